#pragma once

#include <QString>
#include <QStringList>

// The typefaces bundled into the app's resources (:/fonts/). Registered once, on first use, after
// the QGuiApplication exists: the text faces when the theme is applied, each icon font when its
// first icon is drawn, so that the first frame pays only for what it shows. Family names are those the font files declare; a face whose file is
// missing leaves its name empty and the text falls back to the system's faces.
class AppFonts {
public:
    AppFonts() = delete;

    // Loads every bundled face (idempotent). True when all faces loaded.
    static bool ensureLoaded();
    // Loads the text faces only (idempotent); true when they all loaded.
    static bool ensureTextLoaded();

    static QString latinHeadingFamily();      // Outfit
    static QString arabicHeadingFamily();     // Cairo
    static QString latinBodyFamily();         // Inter
    static QString arabicBodyFamily();        // IBM Plex Sans Arabic
    static QString labelFamily();             // JetBrains Mono
    static QString iconFamily(bool outlined); // registers that icon font on first use

    // Family lists for a language: the language's own face first, the other script's face after
    // it (Qt takes each character from the first family of the list that has it).
    static QStringList headingFamilies(bool arabic);
    static QStringList bodyFamilies(bool arabic);
    static QStringList labelFamilies(bool arabic);
};

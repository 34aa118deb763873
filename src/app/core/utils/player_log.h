#pragma once
// The lesson player's diagnostic log, the only writer of the debug log. Every line starts with its
// tag ("[Player Error] " or "[Player Notice] ") and passes through `redact` first, so no address
// query (where media addresses carry the viewer's token) ever reaches the log.

#include <QString>

class PlayerLog {
public:
    PlayerLog() = delete;

    static const QString errorTag;  // "[Player Error] "
    static const QString noticeTag; // "[Player Notice] "

    // `text` with the query part of every address in it removed: each "?" between two non-blank
    // characters, together with everything after it up to the next white space ("a.mp4?token=x y"
    // gives "a.mp4 y"; a question mark that ends a sentence stays). Texts shown to the user go
    // through it too.
    static QString redact(const QString &text);

    // Writes errorTag / noticeTag followed by the redacted text.
    static void error(const QString &text);
    static void notice(const QString &text);
};

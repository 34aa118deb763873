// The file and folder pickers: the Windows Forms filter in Qt's form, the Linux dialogs (title,
// filters, folders only) with their answers, the existence check on every answer, and the Windows
// commands that carry the user's texts only in the child's environment.

#include "core/platform/file_picker.h"
#include "support/await.h"
#include "support/fake_file_picker.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Undoes what -EncodedCommand expects: base64 over the script's UTF-16 text, low byte first.
// "JAA=" decodes to the bytes 0x24 0x00 and so to "$". The command test uses it to compare the
// script a child process would run with the fixed one.
QString decodePowerShell(const QString &encoded)
{
    const QByteArray utf16le = QByteArray::fromBase64(encoded.toLatin1());
    QString script;
    // Takes two bytes a step, and i + 1 keeps an odd last byte from being read past the end. The
    // uchar casts matter where char is signed: 0xE4 of an "ä" would otherwise turn negative and
    // fill the upper bits of the character.
    for (qsizetype i = 0; i + 1 < utf16le.size(); i += 2)
        script.append(QChar(char16_t(uchar(utf16le[i]) | (uchar(utf16le[i + 1]) << 8))));
    return script;
}

// Finds a picker's dialog by object name among the application's windows, as pickFile and
// pickFolder hand back only the pending answer. It gives null until the dialog is shown, so a
// QTRY_VERIFY can poll it.
QFileDialog *openDialog(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        // The visibility check passes over a dialog that was closed but not yet deleted;
        // linuxFileDialog opens two of the same name, one after the other.
        if (dialog && dialog->objectName() == name && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class FilePickerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after every test function and data row, so a dialog left open by a failed
    // check is not found by the next openDialog.
    void cleanup() { testsupport::deleteTopLevelWidgets<QFileDialog>(); }

    void convertsFilters_data();
    void convertsFilters();
    void keepsOnlyExistingAnswers_data();
    void keepsOnlyExistingAnswers();
    void linuxFileDialog();
    void linuxFolderDialog();
    void buildsTheWindowsCommands();
};

void FilePickerTest::convertsFilters_data()
{
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("qt");
    // "*.*" has to become "*": Windows takes it as every file, while Qt's wildcard would ask for a
    // dot in the name.
    QTest::newRow("description and all files") << "Description|*.a;*.b|All Files (*.*)|*.*"
                                               << "Description (*.a *.b);;All Files (*)";
    // The description already ends in a pattern list of its own. That list gives way to the one
    // built from the patterns, so the result has one pair of parentheses, without commas.
    QTest::newRow("cover images")
        << "Image Files (*.jpg, *.jpeg, *.png, *.webp)|*.jpg;*.jpeg;*.png;*.webp|All Files (*.*)|*.*"
        << "Image Files (*.jpg *.jpeg *.png *.webp);;All Files (*)";
    QTest::newRow("videos") << "Video Files (*.mp4, *.mov, *.mkv, *.webm)|*.mp4;*.mov;*.mkv;*.webm|All Files (*.*)|*.*"
                            << "Video Files (*.mp4 *.mov *.mkv *.webm);;All Files (*)";
    QTest::newRow("one pair") << "3D Scenes|*.blend"
                              << "3D Scenes (*.blend)";
    // Split at the bars this is "Mixed", " *.a ;; *.b " and an empty rest. The patterns lose their
    // blanks, the empty one between the semicolons is dropped, and the empty rest adds no further
    // entry.
    QTest::newRow("blank and empty patterns skipped") << "Mixed| *.a ;; *.b |"
                                                      << "Mixed (*.a *.b)";
    // A description alone still has to offer something to choose, so it gets "*".
    QTest::newRow("description without patterns") << "Anything"
                                                  << "Anything (*)";
    QTest::newRow("patterns without description") << "|*.zip"
                                                  << "*.zip";
    QTest::newRow("empty") << ""
                           << "";
}

void FilePickerTest::convertsFilters()
{
    QFETCH(QString, windows);
    QFETCH(QString, qt);
    QCOMPARE(FilePicker::qtFilter(windows), qt);
}

void FilePickerTest::keepsOnlyExistingAnswers_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("answer"); // a name in the temporary folder; "<none>": nothing chosen
    QTest::addColumn<bool>("kept");
    // The last column depends on the kind as well as on existence: "course" is kept as a folder
    // and refused as a file, "cover.png" the other way round.
    QTest::newRow("existing file") << false << "cover.png" << true;
    QTest::newRow("file that is gone") << false << "gone.png" << false;
    QTest::newRow("a folder is no file") << false << "course" << false;
    QTest::newRow("nothing chosen") << false << "<none>" << false;
    QTest::newRow("existing folder") << true << "course" << true;
    QTest::newRow("a file is no folder") << true << "cover.png" << false;
    QTest::newRow("folder that is gone") << true << "gone" << false;
}

// Lets the fake answer with a path and checks what comes out of the public functions, so the
// existence check is tested without a dialog.
void FilePickerTest::keepsOnlyExistingAnswers()
{
    QFETCH(bool, folder);
    QFETCH(QString, answer);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder holds exactly one subfolder, "course", and one empty file, "cover.png"; the
    // "gone" names are never created.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("course")));
    QFile cover(dir.filePath(QStringLiteral("cover.png")));
    QVERIFY(cover.open(QIODevice::WriteOnly));
    cover.close();

    // Has to exist before the pick, so that the request goes to it and not to a real dialog.
    testsupport::FakeFilePicker picker;
    const std::optional<QString> path =
        answer == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(dir.filePath(answer));
    std::optional<QString> chosen;
    if (folder) {
        picker.answerFolder(path);
        chosen = testsupport::await(FilePicker::pickFolder(QStringLiteral("Choose the course folder")));
        QCOMPARE(picker.folderRequests(), QStringList({"Choose the course folder"}));
    } else {
        picker.answerFile(path);
        chosen = testsupport::await(FilePicker::pickFile(QStringLiteral("Images|*.png"), QStringLiteral("Cover")));
        // QCOMPARE leaves the test function when it fails, so the size check also guards the [0]
        // below.
        QCOMPARE(picker.fileRequests().size(), size_t(1));
        // The fake receives the filter still in its Windows Forms form; the conversion to Qt's
        // form is not part of this path.
        QCOMPARE(picker.fileRequests()[0].filter, QStringLiteral("Images|*.png"));
        QCOMPARE(picker.fileRequests()[0].title, QStringLiteral("Cover"));
    }
    QCOMPARE(chosen, kept ? path : std::nullopt);
}

void FilePickerTest::linuxFileDialog()
{
#ifdef Q_OS_WIN
    QSKIP("Windows shows the Windows Forms dialog in a child process");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("trailer.mp4"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // Cancelled: none.
    auto cancelled = FilePicker::pickFile(
        QStringLiteral("Video Files (*.mp4)|*.mp4|All Files (*.*)|*.*"), QStringLiteral("Select Promotional Video"));
    // The dialog may appear only once the event loop runs, which QTRY_VERIFY does while it polls.
    // The pick is not awaited yet: its answer comes only after the dialog is closed below.
    QTRY_VERIFY(openDialog(QStringLiteral("file_picker_dialog")));
    QFileDialog *dialog = openDialog(QStringLiteral("file_picker_dialog"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Promotional Video"));
    QCOMPARE(dialog->nameFilters(), QStringList({"Video Files (*.mp4)", "All Files (*)"}));
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->reject();
    QCOMPARE(testsupport::await(std::move(cancelled)), std::nullopt);

    // Chosen: the file's path.
    auto chosen = FilePicker::pickFile(QStringLiteral("Video Files (*.mp4)|*.mp4"), QStringLiteral("Select"));
    QTRY_VERIFY(openDialog(QStringLiteral("file_picker_dialog")));
    // Looked up again, because the old pointer belongs to the cancelled dialog.
    dialog = openDialog(QStringLiteral("file_picker_dialog"));
    dialog->setDirectory(dir.path());
    dialog->selectFile(path);
    // The dialog reads the folder in the background, so the selection is awaited before accepting;
    // an accept that came too early could find nothing selected.
    QTRY_COMPARE(dialog->selectedFiles(), QStringList{path});
    // QFileDialog declares accept() protected, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
    QCOMPARE(testsupport::await(std::move(chosen)).value_or(QStringLiteral("<none>")), path);
}

void FilePickerTest::linuxFolderDialog()
{
#ifdef Q_OS_WIN
    QSKIP("Windows shows the Windows Forms dialog in a child process");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto chosen = FilePicker::pickFolder(QStringLiteral("Select your course folder"));
    QTRY_VERIFY(openDialog(QStringLiteral("folder_picker_dialog")));
    QFileDialog *dialog = openDialog(QStringLiteral("folder_picker_dialog"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Select your course folder"));
    QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
    QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
    dialog->setDirectory(dir.path());
    dialog->selectFile(dir.path());
    QMetaObject::invokeMethod(dialog, "accept");
    const std::optional<QString> folder = testsupport::await(std::move(chosen));
    QVERIFY(folder);
    // Compares canonical paths, since the same folder may be spelled differently, for example when
    // the temporary folder is reached through a symbolic link.
    QCOMPARE(QFileInfo(*folder).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
}

void FilePickerTest::buildsTheWindowsCommands()
{
    // Quotes, a semicolon, $(...) and a backtick all mean something to PowerShell, and the umlaut
    // needs more than ASCII. Pasted into a script, this text would change it.
    const QString title = QStringLiteral("Wähle \"Cover\"; $(Stop-Computer) `n");
    const QString filter = QStringLiteral("Images (*.png)|*.png' + (Remove-Item C:\\) + '|All Files (*.*)|*.*");
    const PowerShellCommand file = FilePicker::windowsFileCommand(filter, title);
    QCOMPARE(file.program, QStringLiteral("powershell"));
    // -STA is needed because the Windows Forms file dialogs work only on a single-threaded
    // apartment thread.
    QCOMPARE(file.arguments.mid(0, 4), QStringList({"-NoProfile", "-NonInteractive", "-STA", "-EncodedCommand"}));
    QCOMPARE(file.arguments.size(), 5);
    // Equality with the script that takes no arguments shows that neither title nor filter was
    // built into it.
    QCOMPARE(decodePowerShell(file.arguments[4]), FilePicker::windowsFileScript());
    // Comparing the whole set also rules out additional variables, and shows that the texts arrive
    // unescaped, character for character.
    QCOMPARE(file.environment,
        PowerShellCommand::Variables({{"ORVANA_PICKER_TITLE", title}, {"ORVANA_PICKER_FILTER", filter}}));
    QVERIFY(FilePicker::windowsFileScript().contains(QStringLiteral("System.Windows.Forms.OpenFileDialog")));

    const QString description = QStringLiteral("Kurs-Ordner wählen'); Remove-Item *; ('");
    const PowerShellCommand folder = FilePicker::windowsFolderCommand(description);
    QCOMPARE(folder.arguments.mid(0, 4), QStringList({"-NoProfile", "-NonInteractive", "-STA", "-EncodedCommand"}));
    QCOMPARE(decodePowerShell(folder.arguments[4]), FilePicker::windowsFolderScript());
    QCOMPARE(folder.environment, PowerShellCommand::Variables({{"ORVANA_PICKER_DESCRIPTION", description}}));
    QVERIFY(FilePicker::windowsFolderScript().contains(QStringLiteral("ShowNewFolderButton = $false")));

    // The user's texts are only in the environment.
    for (const QString &argument : file.arguments + folder.arguments) {
        // The last argument is base64, where plain text would not show up; for that one the
        // comparisons of the decoded scripts above count. This loop covers the readable arguments.
        QVERIFY(!argument.contains(QStringLiteral("Remove-Item")));
        QVERIFY(!argument.contains(QStringLiteral("Cover")));
    }
}

ORVANA_TEST(FilePickerTest)
#include "tst_file_picker.moc"

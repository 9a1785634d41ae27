#include "TestDoubles.h"
#include "actions/ActionError.h"
#include "actions/ScriptRunner.h"
#include "platform/PlatformError.h"
#include "platform/fake/FakeApplicationCatalog.h"
#include "platform/fake/FakeDesktopOpener.h"
#include "platform/x11/AtspiFocusReader.h"
#include "platform/x11/DesktopEntry.h"
#include "platform/x11/DesktopExec.h"
#include "platform/x11/UnavailableAppleScriptEngine.h"
#include "platform/x11/X11KeySender.h"
#include "platform/x11/XdgApplicationLauncher.h"
#include "platform/x11/XdgDesktopOpener.h"

#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vima;

Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

void writeFile(const QString &path, const QByteArray &content, bool executable = false)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
}

QString failureOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const PlatformError &e) {
        return e.description();
    } catch (const ActionError &e) {
        return e.description();
    }
    return QStringLiteral("<no failure>");
}

} // namespace

class TestLinuxExecutors : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    void openerReportsWhatTheDesktopSays_data()
    {
        QTest::addColumn<QString>("target"); // "file": a file of the test's own
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("failure");
        const QString noFileManager =
            QStringLiteral("Opening a folder needs a file manager: install nautilus, thunar, pcmanfm or dolphin.");
        QTest::newRow("opened") << "/tmp" << "exit 0" << "";
        QTest::newRow("nothing could open the file") << "file" << "exit 4" << "No application could open “%1”.";
        QTest::newRow("no file manager for the folder") << "/tmp" << "exit 3" << noFileManager;
    }

    void openerReportsWhatTheDesktopSays()
    {
        QFETCH(QString, target);
        QFETCH(QString, script);
        QFETCH(QString, failure);
        if (target == QLatin1String("file")) {
            target = dir.filePath(QStringLiteral("notes.txt"));
            writeFile(target, "notes");
        }
        const QString opener = dir.filePath(QStringLiteral("opener"));
        writeFile(opener, "#!/bin/sh\necho \"$1\" > \"$0.args\"\n" + script.toUtf8() + "\n", true);
        XdgDesktopOpener desktop({opener});
        const QString got = failureOf([&] { test::await(desktop.open(QUrl::fromLocalFile(target))); });
        QCOMPARE(got, failure.isEmpty() ? QStringLiteral("<no failure>") : failure.arg(target));
        QFile args(opener + QStringLiteral(".args"));
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(args.readAll(), target.toUtf8() + '\n');
    }

    void missingOpenerIsAFailure()
    {
        XdgDesktopOpener desktop({dir.filePath(QStringLiteral("no-such-opener"))});
        QCOMPARE(failureOf([&] { test::await(desktop.open(QUrl(QStringLiteral("https://example.org")))); }),
                 QStringLiteral("No application could open “https://example.org”."));
        QCOMPARE(failureOf([&] { test::await(desktop.open(QUrl(QStringLiteral("https://me:secret@example.org/x")))); }),
                 QStringLiteral("No application could open “https://example.org/x”."));
        QCOMPARE(failureOf([&] { test::await(desktop.open(QUrl::fromLocalFile(dir.path()))); }),
                 QStringLiteral("Opening a folder needs a file manager: install nautilus, thunar, pcmanfm or dolphin."));
    }

    void desktopEntryStartsInItsPath()
    {
        QTemporaryDir work;
        const QString marker = dir.filePath(QStringLiteral("where"));
        const QString entry = dir.filePath(QStringLiteral("org.example.Where.desktop"));
        writeFile(entry, "[Desktop Entry]\nType=Application\nName=Where\nPath=" + work.path().toUtf8()
                             + "\nExec=sh -c \"pwd > '" + marker.toUtf8() + "'\" %U\n");
        FakeDesktopOpener opener;
        XdgApplicationLauncher launcher(opener);
        test::await(launcher.launchPath(entry));
        QTRY_VERIFY(QFile::exists(marker) && QFileInfo(marker).size() > 0);
        QFile file(marker);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(), work.path());
    }

    void pathsAreRunOrOpened()
    {
        const QString marker = dir.filePath(QStringLiteral("ran"));
        const QString program = dir.filePath(QStringLiteral("program"));
        writeFile(program, "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n", true);
        const QString document = dir.filePath(QStringLiteral("notes.txt"));
        writeFile(document, "notes");
        FakeDesktopOpener opener;
        XdgApplicationLauncher launcher(opener);
        test::await(launcher.launchPath(program));
        QTRY_VERIFY(QFile::exists(marker));
        test::await(launcher.launchPath(document));
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(document)});
    }

    void execLinesBecomeCommands_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<std::optional<QStringList>>("terminals"); // installed; nothing: Terminal=false
        QTest::addColumn<QStringList>("command");                  // "$bin/": the folder of those terminals
        QTest::addColumn<QString>("failure");
        const std::optional<QStringList> noTerminal;
        QTest::newRow("field codes dropped") << "editor --new %U" << noTerminal << QStringList{"editor", "--new"} << "";
        QTest::newRow("quoted program") << "\"/opt/My App/run\" %f" << noTerminal << QStringList{"/opt/My App/run"}
                                        << "";
        QTest::newRow("name and icon") << "viewer --name %c %i" << noTerminal
                                       << QStringList{"viewer", "--name", "Viewer", "--icon", "viewer-icon"} << "";
        QTest::newRow("terminal: the desktop's choice first")
            << "top -d 2" << std::optional<QStringList>(QStringList{"xterm", "x-terminal-emulator"})
            << QStringList{"$bin/x-terminal-emulator", "-e", "top", "-d", "2"} << "";
        QTest::newRow("terminal: gnome-terminal's separator")
            << "top" << std::optional<QStringList>(QStringList{"xterm", "gnome-terminal"})
            << QStringList{"$bin/gnome-terminal", "--", "top"} << "";
        QTest::newRow("terminal: xfce4-terminal's separator")
            << "top" << std::optional<QStringList>(QStringList{"xfce4-terminal"})
            << QStringList{"$bin/xfce4-terminal", "-x", "top"} << "";
        QTest::newRow("terminal: kitty takes the command as it is")
            << "top" << std::optional<QStringList>(QStringList{"kitty"}) << QStringList{"$bin/kitty", "top"} << "";
        QTest::newRow("terminal: none installed")
            << "top" << std::optional<QStringList>(QStringList{}) << QStringList{}
            << "“Viewer” runs in a terminal, and no terminal was found. Install one, such as xterm.";
        const QString refused = QStringLiteral("“Viewer” can't be started: its Exec line %1 ($file).");
        QTest::newRow("an open quote")
            << "sh -c 'echo" << noTerminal << QStringList{} << refused.arg("has a quote that is never closed");
        QTest::newRow("%f in single quotes")
            << "sh -c 'cat %f'" << noTerminal << QStringList{} << refused.arg("has a field code inside single quotes");
        QTest::newRow("no Exec")
            << "" << noTerminal << QStringList{} << "“Viewer” can't be started: it has no Exec line ($file).";
    }

    void execLinesBecomeCommands()
    {
        QFETCH(QString, exec);
        QFETCH(std::optional<QStringList>, terminals);
        QFETCH(QStringList, command);
        QFETCH(QString, failure);
        DesktopApp app;
        app.bundleID = QStringLiteral("org.example.Viewer");
        app.name = QStringLiteral("Viewer");
        app.icon = QStringLiteral("viewer-icon");
        app.exec = exec;
        app.filePath = QStringLiteral("/usr/share/applications/org.example.Viewer.desktop");
        app.terminal = terminals.has_value();
        QTemporaryDir bin;
        const QByteArray path = qgetenv("PATH");
        const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
        if (terminals) {
            qputenv("PATH", QFile::encodeName(bin.path()));
            for (const QString &terminal : *terminals)
                writeFile(bin.filePath(terminal), "#!/bin/sh\n", true);
        }
        command.replaceInStrings(QStringLiteral("$bin"), bin.path());
        failure.replace(QStringLiteral("$file"), app.filePath);
        QStringList got;
        QCOMPARE(failureOf([&] { got = XdgApplicationLauncher::command(app); }),
                 failure.isEmpty() ? QStringLiteral("<no failure>") : failure);
        QCOMPARE(got, command);
    }

    void unrunnableExecIsAFailure()
    {
        DesktopApp app;
        app.name = QStringLiteral("Broken");
        app.exec = QStringLiteral("broken \"unterminated");
        QCOMPARE(failureOf([&] { XdgApplicationLauncher::command(app); }),
                 QStringLiteral("“Broken” can't be started: its Exec line has a quote that is never closed."));
        FakeDesktopOpener opener;
        XdgApplicationLauncher launcher(opener);
        app.exec = QStringLiteral("/no/such/program");
        QCOMPARE(failureOf([&] { test::await(launcher.launch(app)); }), QStringLiteral("Couldn't start “Broken”."));
    }

    // A file and a socket of ours opened without close-on-exec, as a library
    // may open them, stay ours: the shell that runs what we start lists
    // its own descriptors.
    void startedProgramsHoldOnlyStandardDescriptors_data()
    {
        QTest::addColumn<QString>("starter");
        QTest::newRow("script runner") << "script runner";
        QTest::newRow("launcher") << "launcher";
        QTest::newRow("opener") << "opener";
    }

    void startedProgramsHoldOnlyStandardDescriptors()
    {
        QFETCH(QString, starter);
        const int file = ::open("/etc/hostname", O_RDONLY);
        int sockets[2] = {-1, -1};
        QVERIFY(file > 2 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) == 0);
        const auto closeOurs = qScopeGuard([&] {
            for (const int descriptor : {file, sockets[0], sockets[1]})
                ::close(descriptor);
        });
        // A redirection of one command would hold a copy of the output in the
        // shell meanwhile, and the last command would replace the shell.
        const QString list = dir.filePath(QStringLiteral("descriptors"));
        QFile::remove(list);
        const QString listing = QStringLiteral("exec > '%1'; ls /proc/$$/fd; true").arg(list);
        FakeApplicationCatalog catalog;
        FakeDesktopOpener fakeOpener;
        XdgApplicationLauncher launcher(fakeOpener);
        UnavailableAppleScriptEngine appleScript;
        ScriptRunner runner(catalog, launcher, fakeOpener, appleScript);
        if (starter == QLatin1String("script runner")) {
            test::await(runner.runShell(listing, QStringLiteral("/bin/sh")));
        } else if (starter == QLatin1String("launcher")) {
            const QString entry = dir.filePath(QStringLiteral("org.example.Descriptors.desktop"));
            writeFile(entry, "[Desktop Entry]\nType=Application\nName=Descriptors\nExec=sh -c "
                                 + DesktopEntry::escape(DesktopExec::quote(listing)).toUtf8() + "\n");
            test::await(runner.launchApp(std::nullopt, entry));
        } else {
            XdgDesktopOpener opener({QStringLiteral("/bin/sh"), QStringLiteral("-c"), listing});
            test::await(opener.open(QUrl(QStringLiteral("https://example.org"))));
        }
        QTRY_VERIFY(QFileInfo(list).size() > 0);
        QFile held(list);
        QVERIFY(held.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(held.readAll()).split(u'\n', Qt::SkipEmptyParts),
                 QStringList({"0", "1", "2"}));
    }

    void appleScriptSaysItIsUnavailable()
    {
        FakeApplicationCatalog catalog;
        FakeDesktopOpener opener;
        XdgApplicationLauncher launcher(opener);
        UnavailableAppleScriptEngine appleScript;
        ScriptRunner runner(catalog, launcher, opener, appleScript);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("AppleScript failed")));
        QCOMPARE(failureOf([&] { runner.runAppleScript(QStringLiteral("display dialog \"hi\"")); }),
                 QStringLiteral("AppleScript isn't available on this system."));
        QCOMPARE(failureOf([&] { runner.runAppleScript(QStringLiteral("  ")); }),
                 QStringLiteral("This item has no AppleScript configured."));
    }

    void copyAndPasteKeysGoByWindowClass_data()
    {
        using Keys = KeySender::Keys;
        QTest::addColumn<QStringList>("windowClass");
        QTest::addColumn<Keys>("keys");
        QTest::newRow("xterm") << QStringList{"xterm", "XTerm"} << Keys::none;
        QTest::newRow("urxvt") << QStringList{"urxvt", "URxvt"} << Keys::none;
        QTest::newRow("Emacs, also as a client's frame") << QStringList{"emacs", "Emacs"} << Keys::none;
        QTest::newRow("gvim") << QStringList{"gvim", "Gvim"} << Keys::none;
        QTest::newRow("Xaw's xedit") << QStringList{"xedit", "Xedit"} << Keys::none;
        QTest::newRow("gnome terminal") << QStringList{"gnome-terminal-server", "Gnome-terminal"} << Keys::terminal;
        QTest::newRow("kitty") << QStringList{"kitty", "kitty"} << Keys::terminal;
        QTest::newRow("editor") << QStringList{"gedit", "Gedit"} << Keys::editor;
        QTest::newRow("no class") << QStringList{} << Keys::editor;
    }

    void copyAndPasteKeysGoByWindowClass()
    {
        QFETCH(QStringList, windowClass);
        QFETCH(KeySender::Keys, keys);
        QCOMPARE(X11KeySender::keysFor(windowClass), keys);
    }

    // Only a text field refuses a paste: a program may draw its text into a drawing area.
    void onlyATextFieldRefusesTyping()
    {
        const quint64 focused = 1ull << 12, editable = 1ull << 7, readOnly = 1ull << 43;
        QCOMPARE(AtspiFocusReader::takesTyping(18, focused), std::optional<bool>());
        QCOMPARE(AtspiFocusReader::takesTyping(61, focused), std::optional<bool>(false));
        QCOMPARE(AtspiFocusReader::takesTyping(79, focused | editable | readOnly), std::optional<bool>(false));
        const auto states = AtspiFocusReader::stateSet({quint32(focused | editable), quint32(readOnly >> 32)});
        QCOMPARE(AtspiFocusReader::takesTyping(79, states.value_or(0)), std::optional<bool>(false));
    }

    void noDisplayMeansNoKeys()
    {
        X11KeySender keys;
        QVERIFY(!test::await(keys.send(KeySender::Shortcut::copy)));
    }
};

QTEST_MAIN(TestLinuxExecutors)
#include "tst_linuxexecutors.moc"

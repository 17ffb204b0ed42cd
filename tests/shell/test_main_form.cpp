#include "common/message_box.h"
#include "common/window_helpers.h"
#include "face/face_controller.h"
#include "face/skin_set.h"
#include "linesettings/short_tables.h"
#include "link/xml_form.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/tag.h"
#include "shell/about_form.h"
#include "shell/main_form.h"
#include "shell/main_form_queues.h"
#include "shell/main_form_records.h"
#include "shell/main_form_shorts.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

class TestMainForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    // Runs one program life without an exchange: create the forms, let FormInit run, close.
    QString RunOnce(const std::function<void(TFMain&)>& during = {}) {
        TProgramOptions o;
        o.writeIni = false;
        o.linkWindow = false;
        fx->Start(o);
        if (during) during(fx->Main());
        const QString ini = fx->Main().IniFileName();
        fx->Stop();
        return ini;
    }
    template <class T> static T* Child(TFMain& m, const char* name) {
        for (T* x : m.findChildren<T*>())
            if (x->objectName() == QLatin1String(name)) return x;
        return nullptr;
    }
    static QAction* Action(TFMain& m, const char* name) { return Child<QAction>(m, name); }

private slots:
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() { fx.reset(); }

    void command_surface() {
        // The designed captions: no language file replaces them here.
        const QByteArray install = qgetenv("LINDAR_INSTALL_DIR");
        QTemporaryDir bare;
        qputenv("LINDAR_INSTALL_DIR", bare.path().toLocal8Bit());
        auto restore = qScopeGuard([&] { qputenv("LINDAR_INSTALL_DIR", install); });
        RunOnce([](TFMain& m) {
            struct Item {
                const char* name;
                int tag;
                const char* caption;
                QKeySequence key;
                bool enabled;
            };
            const Item items[] = {
                {"PopupOpen", 101, "Open", {}, true}, // bound; no session yet
                {"PopupClose", 102, "Close", {}, false},
                {"Minimalize1", 105, "Minimalize", {}, true},
                {"Hidetotray1", 104, "Hide to tray", {}, true},
                {"PopupDesktop", 220, "Load Desktop", QKeySequence(Qt::ALT | Qt::Key_D), true},
                {"SaveDesktop1", 221, "Save Desktop", QKeySequence(Qt::CTRL | Qt::Key_D), true},
                // bound; the stored terminal type (5, Economy) has label strips
                {"Printbuttons1", 225, "Print buttons", QKeySequence(Qt::CTRL | Qt::Key_T), true},
                {"Exit1", 103, "Exit", QKeySequence(Qt::ALT | Qt::Key_X), true},
                {"PopupHist", 403, "History", QKeySequence(Qt::CTRL | Qt::Key_H), false},
                {"PopupDbf", 411, "Dbf", QKeySequence(Qt::CTRL | Qt::Key_B), false},
                {"PopupVolume", 416, "Volumes and tones", {}, false},
                {"Oaplikaci1", 301, "O aplikaci", {}, true},
                {"Obsah1", 310, "Obsah", QKeySequence(Qt::Key_F1), false}, // hidden
            };
            for (const Item& it : items) {
                QAction* a = Action(m, it.name);
                QVERIFY2(a, it.name);
                QCOMPARE(Tag(a), it.tag);
                QCOMPARE(a->text(), QString::fromUtf8(it.caption));
                QCOMPARE(a->shortcut(), it.key);
                QVERIFY2(a->isEnabled() == it.enabled, it.name);
            }
            QVERIFY(!Action(m, "PopupSkin")->isVisible());
            QVERIFY(!Action(m, "PopupAcc")->isVisible() && !Action(m, "PopupLog")->isVisible() &&
                    !Action(m, "Porter1")->isVisible());
            QCOMPARE(Tag(Action(m, "PopupSet")), 200);
            QCOMPARE(Tag(Action(m, "Help2")), 300);
            // Without a session the session buttons are off.
            QVERIFY(!Child<QToolButton>(m, "SpeedButtonClose")->isEnabled());
            QVERIFY(!Child<QToolButton>(m, "SpeedButtonHist")->isEnabled());
            // The accounts and log buttons are on the tool bar, off until their windows exist.
            for (const char* name : {"SpeedButtonAcc", "SpeedButtonLog"}) {
                QVERIFY2(Child<QToolButton>(m, name)->isVisibleTo(&m), name);
                QVERIFY2(!Child<QToolButton>(m, name)->isEnabled(), name);
            }
            QVERIFY(!Child<QToolButton>(m, "SpeedButtonDbf")->isVisibleTo(&m));
            // F1 opens the help page of the language.
            QVERIFY(m.HelpFile().endsWith(QStringLiteral("Torvdeng.html")));
            m.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&m));
            QTest::keyClick(&m, Qt::Key_F1);
            QWidget* help = m.findChild<QWidget*>(QStringLiteral("FHelp"));
            QVERIFY(help);
            QTRY_VERIFY(help->isVisible());
        });
    }

    void speeds_toggle_the_tool_bar() {
        RunOnce([](TFMain& m) {
            const int h = m.sizeHint().height();
            QVERIFY(Action(m, "MenuSpeeds")->isChecked());
            Action(m, "MenuSpeeds")->trigger();
            QVERIFY(Child<QWidget>(m, "ToolBar1")->isHidden());
            QVERIFY(!Action(m, "MenuSpeeds")->isChecked());
            QVERIFY(m.sizeHint().height() < h);
            Action(m, "MenuSpeeds")->trigger();
            QVERIFY(!Child<QWidget>(m, "ToolBar1")->isHidden());
        });
    }

    // Quitting writes every documented key to a private file in a private folder.
    void exit_writes_the_settings() {
        const QString ini = RunOnce([](TFMain& m) {
            QVERIFY(QFileInfo(m.DataFolder()).isDir());
            QCOMPARE(m.InstanceName(), QStringLiteral("Lindar"));
            QVERIFY(m.DataFolder().endsWith(QStringLiteral("/K7 Varnostel a.s./Torva Lindar/Lindar/")));
            QVERIFY(!QFile::exists(m.IniFileName()));
            m.Settings().Login.Line = QStringLiteral("21");
        });
        QVERIFY(QFile::exists(ini));
        QCOMPARE(QFile::permissions(ini) & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(QFileInfo(ini).path()) & 0x0077, QFileDevice::Permissions());
        TIniFile file(ini);
        QCOMPARE(file.ReadSection(QStringLiteral("Main")).size(), 13);
        QCOMPARE(file.ReadSection(QStringLiteral("Tariff")).size(), 3);
        QCOMPARE(file.ReadSection(QStringLiteral("Phone")).size(), 3);
        QCOMPARE(file.ReadSection(QStringLiteral("USR")).size(), 5);
        QCOMPARE(file.ReadSection(QStringLiteral("Sound")).size(), 5);
        QCOMPARE(file.ReadSection(QStringLiteral("KeyPad")).size(), 12);
        QCOMPARE(file.ReadSection(QStringLiteral("Menu")).size(), 6);
        QCOMPARE(file.ReadSectionValues(QStringLiteral("Prefixes")),
                 QStringList({"+420=_", "+=00", "00420=_"}));
        QVERIFY(file.ValueExists(QStringLiteral("Line-21"), QStringLiteral("ME")));
        QVERIFY(!file.ValueExists(QStringLiteral("Main"), QStringLiteral("Trace")));
    }

    // Settings that cannot be read are told to the user, with the file and
    // why, and are not replaced by the defaults at exit.
    void unreadable_settings_are_told_and_kept() {
        const QString ini = fx->IniFile();
        QVERIFY(QDir().mkpath(ini)); // a folder where the file should be: it cannot be read
        MessageBoxHook::SetNextAnswers({QMessageBox::Ok});
        RunOnce();
        const QStringList shown = MessageBoxHook::TakeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith("#294"));
        QVERIFY(shown[0].contains(ini));
        QVERIFY(QFileInfo(ini).isDir());
    }

    // An installation without skins says so instead of showing an empty strip.
    void no_skins_is_told() {
        const QByteArray install = qgetenv("LINDAR_INSTALL_DIR");
        QTemporaryDir bare;
        qputenv("LINDAR_INSTALL_DIR", bare.path().toLocal8Bit());
        auto restore = qScopeGuard([&] { qputenv("LINDAR_INSTALL_DIR", install); });
        MessageBoxHook::TakeShown();
        RunOnce([](TFMain& m) { QTRY_VERIFY(!m.Face().Skins().Changing()); });
        const QStringList shown = MessageBoxHook::TakeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith("#298"));
        QVERIFY(shown[0].contains(bare.path()));
    }

    // A skin picture that cannot be read is told once, naming the picture.
    void broken_skin_picture_is_told() {
        const QString installed = InstallDir() + "/Skins/Economy.skn";
        QByteArray skn = ReadFile(installed);
        QVERIFY(skn.contains("Background=Economy.png"));
        skn.replace("Background=Economy.png", "Background=Missing.png");
        QVERIFY(WriteFile(Folders::DataFolderOf("Lindar") + "Skins/Economy.skn", skn));
        MessageBoxHook::SetNextAnswers({QMessageBox::Ok});
        RunOnce([](TFMain& m) { QTRY_VERIFY(!m.Face().Skins().Changing()); });
        const QStringList shown = MessageBoxHook::TakeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith("#295"));
        QVERIFY(shown[0].contains("Missing.png"));
    }

    void alt_x_closes() {
        TProgramOptions o;
        o.writeIni = false;
        o.linkWindow = false;
        fx->Start(o);
        TFMain& main = fx->Main();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        bool finished = false;
        connect(&main, &TFMain::closeFinished, this, [&finished] { finished = true; });
        main.activateWindow();
        QTest::keyClick(&main, Qt::Key_X, Qt::AltModifier);
        QTRY_VERIFY(finished);
        QVERIFY(!main.isVisible());
        const QString ini = main.IniFileName();
        fx->Destroy();
        QVERIFY(QFile::exists(ini));
    }

    // A login makes the session's windows one or two per turn of the event
    // loop, so that the link and the face are never held for all of them; the
    // desktop places them when the last is there.
    void login_makes_the_windows_in_turns() {
        fx->Start();
        TFMain& main = fx->Main();
        auto made = [&main] {
            const bool windows[] = {main.Records().History() != nullptr, main.Records().Accounts() != nullptr,
                                    main.Records().Log() != nullptr,     main.Queues().Fronts() != nullptr,
                                    main.Queues().Helds() != nullptr,    main.Queues().Parks() != nullptr,
                                    main.Shorts().Personal() != nullptr, main.Shorts().Common() != nullptr};
            return int(std::count(std::begin(windows), std::end(windows), true));
        };
        QSet<int> seen;
        QTimer probe;
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, this, [&] { seen << made(); });
        probe.start();
        QTRY_VERIFY(main.SessionWindowsMade());
        QCOMPARE(made(), 8);
        QVERIFY(main.Queues().Queues() && main.Shorts().Tables().IsOpen());
        // Some turns saw only some of the windows.
        QVERIFY2(seen.size() >= 4, qPrintable(QString::number(seen.size())));
    }

    // The end of closing ends the program's event loop whatever windows are
    // open: the link window only hides on close, and a window may refuse to
    // close at all. (Qt's quit() stops at the first window that refuses and is
    // cancelled by any still visible; which one it asks first varies by run.)
    void exit_ends_the_event_loop_past_windows_that_stay() {
        struct TStubborn : QWidget {
            void closeEvent(QCloseEvent* e) override { e->ignore(); }
        };
        fx->Start();
        TFMain& main = fx->Main();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        fx->Link().show();
        TStubborn stubborn;
        stubborn.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stubborn));
        bool finished = false;
        connect(&main, &TFMain::closeFinished, this, [&finished] { finished = true; });
        QTimer::singleShot(0, &main, [&main] { main.close(); });
        // The program's own loop, which the test runs in place of main().
        QTimer::singleShot(8000, this, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(finished);
        fx->Destroy();
    }

    // First run: the template beside the executable gives the language, and
    // only the language; later runs read the INI file.
    void first_run_template() {
        const QString exe = fx->Home().Path() + QStringLiteral("/opt/lindar/");
        QVERIFY(WriteFile(exe + QCoreApplication::applicationName() + QStringLiteral(".inx"),
                          "[Main]\r\nLang=cz\r\n[Tariff]\r\nCurrency=EUR\r\n"));
        Folders::SetExecutableFolderForTests(exe);
        QString ini = RunOnce([](TFMain& m) { QCOMPARE(m.Settings().Lang, QStringLiteral("cz")); });
        TIniFile written(ini);
        QCOMPARE(written.ReadString(QStringLiteral("Main"), QStringLiteral("Lang"), QString()),
                 QStringLiteral("cz"));
        QCOMPARE(written.ReadString(QStringLiteral("Tariff"), QStringLiteral("Currency"), QString()),
                 QString::fromUtf8("K\u010D"));
        // A second copy in another folder is another installation with its own data folder.
        Folders::SetExecutableFolderForTests(fx->Home().Path() + QStringLiteral("/opt/other/"));
        RunOnce([](TFMain& m) {
            QCOMPARE(m.InstanceName(), QStringLiteral("Lindar1"));
            QCOMPARE(m.Settings().Lang, QStringLiteral("eng"));
        });
        Folders::SetExecutableFolderForTests(QString());
    }

    // Installed, the template lies with the rest of the data in share/lindar/.
    void first_run_template_of_an_installation() {
        const QString prefix = fx->Home().Path() + QStringLiteral("/usr/");
        QVERIFY(WriteFile(prefix + "share/lindar/" + QCoreApplication::applicationName() + ".inx",
                          "[Main]\r\nLang=de\r\n"));
        QVERIFY(QFile::copy(InstallDir() + "/LindarLg.de", prefix + "share/lindar/LindarLg.de"));
        QVERIFY(QDir().mkpath(prefix + "bin"));
        const QByteArray install = qgetenv("LINDAR_INSTALL_DIR");
        qunsetenv("LINDAR_INSTALL_DIR");
        auto restore = qScopeGuard([&] {
            qputenv("LINDAR_INSTALL_DIR", install);
            Folders::SetExecutableFolderForTests(QString());
        });
        Folders::SetExecutableFolderForTests(prefix + "bin/");
        QCOMPARE(Folders::InstallFolder(), prefix + "share/lindar/");
        RunOnce([](TFMain& m) { QCOMPARE(m.Settings().Lang, QStringLiteral("de")); });
    }

    void trace_lines_and_erase() {
        // A first life creates the INI; then the user switches the trace on by hand.
        const QString ini = RunOnce();
        {
            TIniFile f(ini);
            f.WriteBool(QStringLiteral("Main"), QStringLiteral("Trace"), true);
            f.WriteBool(QStringLiteral("Main"), QStringLiteral("TraceErase"), true);
        }
        const QString trc = QFileInfo(ini).path() + QStringLiteral("/Lindar.trc");
        RunOnce();
        const QByteArray once = ReadFile(trc);
        const QList<QByteArray> lines = once.split('\n');
        QCOMPARE(lines.size(), 4); // three lines and the end
        QVERIFY(lines[0].endsWith("FormInit\r"));
        QVERIFY(lines[1].endsWith("FormClose\r"));
        QVERIFY(lines[2].endsWith("------------Destructor\r"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d FormInit"))
                    .match(QString::fromLatin1(lines[0]))
                    .hasMatch());
        RunOnce();
        QCOMPARE(ReadFile(trc).count('\n'), 3); // erased once per run, not appended
        {
            TIniFile f(ini);
            f.WriteBool(QStringLiteral("Main"), QStringLiteral("TraceErase"), false);
        }
        RunOnce();
        QCOMPARE(ReadFile(trc).count('\n'), 6);
    }

    void about_box() {
        RunOnce([](TFMain&) {
            QCOMPARE(FAbout->Version->text(), QStringLiteral("1.00"));
            QVERIFY(FAbout->LabelInfo->text().isEmpty());
            QTest::mouseClick(FAbout->LabelCopyright, Qt::LeftButton);
            // The build's date and time (the about box's own, which may be a day
            // older than this test's when the build passed midnight).
            static const QRegularExpression stamp(
                QStringLiteral("^[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4},[0-9]{2}:[0-9]{2}:[0-9]{2}$"));
            QVERIFY2(stamp.match(FAbout->LabelInfo->text()).hasMatch(),
                     qPrintable(FAbout->LabelInfo->text()));
            FAbout->SetModel(QStringLiteral("PELLAS"), QStringLiteral("for "));
            QCOMPARE(FAbout->LabelFor->text(), QStringLiteral("for Pellas Vox"));
            QVERIFY(FAbout->Image2->isVisibleTo(FAbout) && !FAbout->Image1->isVisibleTo(FAbout));
            FAbout->SetModel(QStringLiteral("OTHER"), QStringLiteral("for "));
            QVERIFY(FAbout->LabelFor->text().isEmpty());
            QVERIFY(FAbout->Image1->isVisibleTo(FAbout));
        });
    }

    void center_form() {
        RunOnce([](TFMain& m) {
            QWidget owner;
            owner.setGeometry(100, 200, 300, 100);
            QDialog dialog;
            dialog.resize(101, 41);
            CenterForm(&owner, &dialog);
            QCOMPARE(dialog.pos(), QPoint(100 + 99, 200 + 29));
            dialog.resize(1000, 1000);
            CenterForm(&owner, &dialog);
            QCOMPARE(dialog.pos(), QPoint(0, 0));
            // Over the main form's background picture, also while it is parked off screen.
            m.move(-9000, 50);
            dialog.resize(40, 20);
            CenterForm(&m, &dialog);
            const QRect bg = m.CenteringRect();
            QCOMPARE(dialog.x(), -9000 + 10000 + bg.left() + (bg.width() - 40) / 2);
            QCOMPARE(dialog.y(), m.y() + bg.top() + (bg.height() - 20) / 2);
        });
    }
};

QTEST_MAIN(TestMainForm)
#include "test_main_form.moc"

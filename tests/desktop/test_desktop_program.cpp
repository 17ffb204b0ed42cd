#include "desktop/desktop.h"
#include "face/face_controller.h"
#include "face/skin_set.h"
#include "link/session.h"
#include "phonebook_ui/dbf_form.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "queues/queue_forms.h"
#include "shell/main_form.h"
#include "shell/main_form_desktop.h"
#include "shell/main_form_queues.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

// Desktops through the program and the stand-in exchange.
class TestDesktopProgram : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    TFMain& Main() const { return fx->Main(); }
    QWidget* Fronts() const { return Main().Queues().Fronts(); }
    QWidget* Book() const { return Main().PhoneBookWindow(); }
    QString Desktops() const { return Main().Desktops().Desktop().Folder(); }
    void LogIn() {
        TProgramOptions o;
        o.extraIni = "[Main]\nLocalDBF=1\n";
        fx->Start(o);
        QTRY_VERIFY(Main().Session().IsOpen());
        QTRY_VERIFY(Main().SessionWindowsMade()); // made and placed by the desktop
        QTRY_VERIFY(!Main().Face().Skins().Changing());
        QVERIFY(QTest::qWaitForWindowExposed(&Main()));
    }
    // The next file dialog gets name typed and accepted; what it showed is kept.
    void Pick(const QString& name) {
        fx->Answer("QFileDialog", [this, name](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            seenFolder = d->directory().absolutePath() + "/";
            seenMode = d->acceptMode();
            seenSuffix = d->defaultSuffix();
            // Typed into the name field, as a user would.
            auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(edit);
            edit->setText(name);
            static_cast<QDialog*>(d)->accept();
        });
    }
    QString seenFolder, seenSuffix;
    QFileDialog::AcceptMode seenMode = QFileDialog::AcceptOpen;
    static int Key(const QString& file, const char* section, const char* key) {
        return TIniFile(file).ReadInteger(QLatin1String(section), QLatin1String(key), -12345);
    }
    void Press(QKeyCombination key) {
        Main().activateWindow();
        QTest::keyClick(&Main(), key.key(), key.keyboardModifiers());
    }

private slots:
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() { fx.reset(); }

    // Open the phone book and the fronts, save a desktop with Ctrl+D, move
    // them, load it with Alt+D: they are back, and the working folder is kept.
    void save_move_and_load_with_the_keys() {
        LogIn();
        const QString workingFolder = QDir::currentPath();
        Book()->show();
        Book()->move(120, 90);
        Book()->resize(500, 380);
        Fronts()->show();
        Fronts()->move(400, 260);
        Fronts()->resize(200, 150);
        QVERIFY(QTest::qWaitForWindowExposed(Fronts()));
        const QPoint mainAt = Main().pos();

        const QString elsewhere = fx->Home().Path() + "/elsewhere";
        QDir().mkpath(elsewhere);
        Pick(elsewhere + "/Work");
        Press(Qt::CTRL | Qt::Key_D);
        const QString file = Desktops() + "Work.dst";
        QTRY_VERIFY2(QFile::exists(file), qPrintable(fx->DialogsSeen.join(',')));
        QCOMPARE(seenMode, QFileDialog::AcceptSave);
        QCOMPARE(seenFolder, Desktops());
        QCOMPARE(seenSuffix, QString("dst"));
        QCOMPARE(QDir::currentPath(), workingFolder);
        QCOMPARE(Key(file, "Dbf", "Left"), 120);
        QCOMPARE(Key(file, "Dbf", "Width"), 500);
        QCOMPARE(Key(file, "Dbf", "Visible"), 1);
        QCOMPARE(Key(file, "Fronts", "Top"), 260);
        QCOMPARE(Key(file, "Fronts", "Height"), 150);
        QCOMPARE(Key(file, "Holds", "Visible"), 0);
        QCOMPARE(Key(file, "Set", "Left"), mainAt.x());
        QCOMPARE(Main().Desktops().Desktop().CurrentName(), QString("Work.dst"));
        QVERIFY(!QFile::exists(elsewhere + "/Work.dst"));

        Book()->move(10, 10);
        Book()->resize(300, 200);
        Fronts()->hide();
        Fronts()->move(0, 0);
        Pick("Work.dst");
        Press(Qt::ALT | Qt::Key_D);
        QTRY_VERIFY(Fronts()->isVisible());
        QCOMPARE(seenMode, QFileDialog::AcceptOpen);
        QCOMPARE(Fronts()->pos(), QPoint(400, 260));
        QCOMPARE(Fronts()->size(), QSize(200, 150));
        QCOMPARE(Book()->pos(), QPoint(120, 90));
        QCOMPARE(Book()->size(), QSize(500, 380));
        QCOMPARE(QDir::currentPath(), workingFolder);
        // The tool bar follows the windows the desktop showed.
        QVERIFY(Main().findChild<QAction*>("PopupFront")->isChecked());

        // Saved and loaded again and again through the real windows, nothing creeps.
        const QByteArray saved = ReadFile(file);
        for (int round = 0; round < 10; ++round) {
            QVERIFY(Main().Desktops().Desktop().SaveDesktop("Work.dst"));
            Main().Desktops().Desktop().LoadDesktop("Work.dst");
            QTRY_VERIFY(!Main().Desktops().Desktop().LoadPending());
        }
        QCOMPARE(ReadFile(file), saved);

        // The session ends and the program exits: the default desktop gets the
        // windows as they are now, the named one stays as saved.
        Fronts()->move(300, 200);
        fx->Stop();
        const QString defaults = QFileInfo(file).path() + "/Default.dst";
        QCOMPARE(ReadFile(file), saved);
        QCOMPARE(Key(defaults, "Fronts", "Left"), 300);
        QCOMPARE(Key(defaults, "Fronts", "Visible"), 1);
        QCOMPARE(Key(defaults, "Dbf", "Left"), 120);
    }

    // The next start restores the default desktop, and a window that was
    // placed off every screen comes back onto one.
    void the_default_desktop_at_start() {
        const QString folder = Folders::DataFolderOf("Lindar") + "Desktops/";
        WriteFile(folder + "Default.dst", "[Set]\nLeft=-10300\nTop=40\n"
                                          "[Dbf]\nVisible=1\nLeft=50000\nTop=-70000\nWidth=640\nHeight=480\n"
                                          "[Fronts]\nVisible=1\nLeft=33\nTop=44\nWidth=222\nHeight=111\n"
                                          "[Parks]\nVisible=1\nLeft=-9000\nTop=9000\nWidth=abc\n");
        LogIn();
        QTRY_VERIFY(Fronts()->isVisible());
        QCOMPARE(Fronts()->pos(), QPoint(33, 44));
        QCOMPARE(Fronts()->size(), QSize(222, 111));
        QCOMPARE(Main().pos(), QPoint(0, 40));
        const QList<QRect> screens = [] {
            QList<QRect> l;
            for (QScreen* s : QGuiApplication::screens())
                l << s->availableGeometry();
            return l;
        }();
        for (QWidget* w : {Book(), static_cast<QWidget*>(Main().Queues().Parks())}) {
            QVERIFY(w->isVisible());
            const QRect frame = w->frameGeometry();
            QVERIFY2(Placement::Reachable(frame, screens), qPrintable(w->objectName()));
        }
        QCOMPARE(Book()->size(), QSize(640, 480));
    }

    // Without a desktop the windows open at their own size, not at what a
    // window that was never shown reports.
    void windows_never_shown_keep_their_size() {
        LogIn();
        QWidget* personal = Main().findChild<QWidget*>("FPer");
        QVERIFY(personal);
        const QSize natural = personal->sizeHint();
        Main().findChild<QAction*>("PopupPersonal")->trigger();
        QTRY_VERIFY(personal->isVisible());
        QVERIFY2(personal->width() >= natural.width() && personal->height() >= natural.height(),
                 qPrintable(QString("%1x%2").arg(personal->width()).arg(personal->height())));
        // One never shown is saved at the size it will open with.
        QWidget* common = Main().findChild<QWidget*>("FShorts");
        QVERIFY(common && !common->isVisible());
        const QSize commonSize = common->sizeHint();
        fx->Stop();
        const QString file = Folders::DataFolderOf("Lindar") + "Desktops/Default.dst";
        QVERIFY(Key(file, "Shorts", "Width") >= commonSize.width());
        QVERIFY(Key(file, "Shorts", "Height") >= commonSize.height());
    }

    // While a skin change parks the face aside, a saved desktop keeps the
    // place it comes back to, and a loaded one puts it there.
    void the_face_parked_for_a_skin_change() {
        LogIn();
        Main().move(150, 60);
        TSkinSet& skins = Main().Face().Skins();
        const TLine& line = Main().Terminal().Session->Pbx.Line;
        const std::array<int, 4> modules{line.Ext[0], line.Ext[1], line.Ext[2], line.Ext[3]};
        QVERIFY(skins.ChooseSkins(line.Terminal, modules, false, true));
        QVERIFY(skins.Changing());
        QVERIFY(Main().x() < -5000);
        TDesktop& desktop = Main().Desktops().Desktop();
        QVERIFY(desktop.SaveDesktop("Parked.dst"));
        QCOMPARE(Key(desktop.Folder() + "Parked.dst", "Set", "Left"), 150);
        QTRY_VERIFY(!skins.Changing());
        QCOMPARE(Main().pos(), QPoint(150, 60));

        WriteFile(desktop.Folder() + "Moved.dst", "[Set]\nLeft=210\nTop=70\n");
        desktop.LoadDesktop("Moved.dst");
        QTRY_VERIFY(!desktop.LoadPending());
        QCOMPARE(Main().pos(), QPoint(210, 70));
        Main().move(0, 0);
        QVERIFY(skins.ChooseSkins(line.Terminal, modules, false, true));
        desktop.LoadMainPlacement();
        QTRY_VERIFY(!skins.Changing());
        QCOMPARE(Main().pos(), QPoint(210, 70));
    }
};

QTEST_MAIN(TestDesktopProgram)
#include "test_desktop_program.moc"

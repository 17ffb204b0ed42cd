#include "desktop/desktop.h"
#include "desktop/placement.h"
#include "platform/ini_file.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(TPlacement)

namespace {

// A window system in miniature: it keeps the client rectangle and draws a
// frame of the given margins around it, as X11 window managers do.
class TFakeWindow : public TPlacedWindow {
public:
    TFakeWindow(QRect client, QMargins frame, bool visible = false)
        : Client(client), Margins(frame), Shown(visible) {}
    TPlacement Current() const override {
        return {Client.left() - Margins.left(), Client.top() - Margins.top(), Client.width(), Client.height(),
                Shown};
    }
    QMargins Frame() const override { return Margins; }
    void Apply(const TPlacement& p, bool withPosition) override {
        if (withPosition) Client.moveTopLeft(QPoint(p.Left + Margins.left(), p.Top + Margins.top()));
        Client.setSize(QSize(p.Width, p.Height));
        Shown = p.Visible;
        ++Applied;
    }
    QRect Client;
    QMargins Margins;
    bool Shown;
    int Applied = 0;
};

// A window the registry reaches through a pointer that may be null.
class TWindowRef : public TPlacedWindow {
public:
    explicit TWindowRef(TFakeWindow* w) : w_(w) {}
    TPlacement Current() const override { return w_->Current(); }
    QMargins Frame() const override { return w_->Frame(); }
    void Apply(const TPlacement& p, bool withPosition) override { w_->Apply(p, withPosition); }

private:
    TFakeWindow* w_;
};

const QMargins kFrame(4, 28, 4, 4);
const QRect kScreen(0, 0, 1280, 900);

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestHome> home;
    QString data;

    std::unique_ptr<TFakeWindow> main, link, fronts, hist;
    bool histExists = true;

    std::unique_ptr<TDesktop> MakeDesktop(const QByteArray& settings = {}) {
        TIniFile ini{QString()};
        ini.LoadFromBytes(settings);
        auto d = std::make_unique<TDesktop>(data, ini);
        d->Screens = [] { return QList<QRect>{kScreen}; };
        auto entry = [](const char* section, TDesktopGroup group, TFakeWindow* w, bool* exists = nullptr,
                        TPlacementKeys::TKind kind = TPlacementKeys::TKind::Window) {
            return TDesktopWindow{QLatin1String(section), group, kind,
                                  kind == TPlacementKeys::TKind::PlaceOnly ? QPoint(0, 0) : QPoint(0, 100),
                                  [w, exists]() -> std::unique_ptr<TPlacedWindow> {
                                      if (exists && !*exists) return nullptr;
                                      return std::make_unique<TWindowRef>(w);
                                  }};
        };
        d->Windows << entry("Set", TDesktopGroup::Main, main.get(), nullptr, TPlacementKeys::TKind::PlaceOnly)
                   << entry("XML", TDesktopGroup::Main, link.get())
                   << entry("Fronts", TDesktopGroup::Session, fronts.get())
                   << entry("Hist", TDesktopGroup::Session, hist.get(), &histExists);
        return d;
    }
    QString Desktops() const { return data + "/Desktops/"; }
    static int Key(const QString& file, const char* section, const char* key, int def = -12345) {
        return TIniFile(file).ReadInteger(QLatin1String(section), QLatin1String(key), def);
    }

private slots:
    void init() {
        home = std::make_unique<TTestHome>();
        data = home->Path() + "/data/Lindar";
        main = std::make_unique<TFakeWindow>(QRect(300, 200, 400, 300), QMargins(), true);
        link = std::make_unique<TFakeWindow>(QRect(10, 60, 520, 360), kFrame);
        fronts = std::make_unique<TFakeWindow>(QRect(20, 120, 180, 110), kFrame);
        hist = std::make_unique<TFakeWindow>(QRect(30, 130, 600, 400), kFrame);
        histExists = true;
    }

    // Rectangles brought onto the screens that exist.
    void bring_on_screen_data() {
        QTest::addColumn<TPlacement>("stored");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<TPlacement>("placed");
        const QList<QRect> one{kScreen};
        const QList<QRect> two{QRect(0, 0, 1280, 900), QRect(1280, 0, 1920, 1080)};
        const QMargins f = kFrame;
        // Left alone: wholly on screen, half off the right edge, spanning two screens.
        QTest::newRow("on screen") << TPlacement{100, 100, 300, 200, true} << f << one
                                   << TPlacement{100, 100, 300, 200, true};
        QTest::newRow("half off, grip on screen")
            << TPlacement{1100, 700, 500, 500, true} << f << one << TPlacement{1100, 700, 500, 500, true};
        QTest::newRow("across two screens")
            << TPlacement{1000, 50, 600, 400, true} << f << two << TPlacement{1000, 50, 600, 400, true};
        // Moved in: beyond each edge, far away, the title band just above the top.
        QTest::newRow("far left") << TPlacement{-5000, 100, 300, 200, true} << f << one
                                  << TPlacement{0, 100, 300, 200, true};
        QTest::newRow("far right and below")
            << TPlacement{9000, 9000, 300, 200, false} << f << one << TPlacement{972, 668, 300, 200, false};
        QTest::newRow("title above the top")
            << TPlacement{200, -40, 300, 200, true} << f << one << TPlacement{200, 0, 300, 200, true};
        QTest::newRow("only a sliver at the left")
            << TPlacement{-300, 100, 300, 200, true} << f << one << TPlacement{0, 100, 300, 200, true};
        // Larger than the screen: shrunk with its frame inside.
        QTest::newRow("too large, off screen")
            << TPlacement{-3000, 0, 3000, 2000, true} << f << one << TPlacement{0, 0, 1272, 868, true};
        // A second screen that went away: onto the one that is left, nearest first.
        QTest::newRow("screen gone") << TPlacement{2000, 300, 400, 300, true} << f << one
                                     << TPlacement{872, 300, 400, 300, true};
        QTest::newRow("on the second screen")
            << TPlacement{2000, 300, 400, 300, true} << f << two << TPlacement{2000, 300, 400, 300, true};
        // A screen to the left of the primary one (negative coordinates).
        QTest::newRow("screen at negative x")
            << TPlacement{-1500, 100, 400, 300, true} << f
            << QList<QRect>{QRect(-1920, 0, 1920, 1080), kScreen} << TPlacement{-1500, 100, 400, 300, true};
        QTest::newRow("no screens known") << TPlacement{-9000, 9000, 400, 300, true} << f << QList<QRect>{}
                                          << TPlacement{-9000, 9000, 400, 300, true};
        // A taskbar at the top: the available area starts lower.
        QTest::newRow("under the taskbar")
            << TPlacement{50, 5, 300, 200, true} << f << QList<QRect>{QRect(0, 40, 1280, 860)}
            << TPlacement{50, 40, 300, 200, true};
    }
    void bring_on_screen() {
        QFETCH(TPlacement, stored);
        QFETCH(QMargins, frame);
        QFETCH(QList<QRect>, screens);
        QFETCH(TPlacement, placed);
        const TPlacement got = Placement::BringOnScreen(stored, frame, screens);
        QCOMPARE(QRect(got.Left, got.Top, got.Width, got.Height),
                 QRect(placed.Left, placed.Top, placed.Width, placed.Height));
        QCOMPARE(got.Visible, placed.Visible);
        if (!screens.isEmpty()) QVERIFY(Placement::Reachable(Placement::FrameOf(got, frame), screens));
    }

    // Windows brought onto a screen at one corner step aside from each other.
    void moved_windows_step_aside_data() {
        QTest::addColumn<TPlacement>("placed");
        QTest::addColumn<QList<QPoint>>("taken");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("free corner") << TPlacement{972, 300, 300, 200} << QList<QPoint>{{0, 0}}
                                     << QPoint(972, 300);
        QTest::newRow("at the right edge")
            << TPlacement{972, 300, 300, 200} << QList<QPoint>{{972, 300}} << QPoint(948, 324);
        QTest::newRow("room to the right")
            << TPlacement{100, 100, 300, 200} << QList<QPoint>{{100, 100}, {124, 124}} << QPoint(148, 148);
        QTest::newRow("bottom right corner")
            << TPlacement{972, 668, 300, 200} << QList<QPoint>{{972, 668}} << QPoint(948, 644);
        QTest::newRow("larger than the screen")
            << TPlacement{0, 0, 1272, 868, true} << QList<QPoint>{{0, 0}} << QPoint(24, 24);
    }
    void moved_windows_step_aside() {
        QFETCH(TPlacement, placed);
        QFETCH(QList<QPoint>, taken);
        QFETCH(QPoint, at);
        const TPlacement got = Placement::StepAside(placed, kFrame, {kScreen}, taken);
        QCOMPARE(QPoint(got.Left, got.Top), at);
        QVERIFY(Placement::Reachable(Placement::FrameOf(got, kFrame), {kScreen}));
    }

    // Damaged sections read as the defaults; good values read as written.
    void read_section_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<TPlacement>("read");
        const QByteArray head = "[Fronts]\n";
        QTest::newRow("missing") << QByteArray() << TPlacement{0, 100, 180, 110, false};
        QTest::newRow("whole") << head + "Visible=1\nLeft=-40\nTop=30\nWidth=250\nHeight=90\n"
                               << TPlacement{-40, 30, 250, 90, true};
        QTest::newRow("words") << head + "Visible=yes\nLeft=ten\nTop=\nWidth=1e3\nHeight=--5\n"
                               << TPlacement{0, 100, 180, 110, false};
        QTest::newRow("zero size") << head + "Left=5\nTop=6\nWidth=0\nHeight=0\n"
                                   << TPlacement{5, 6, 180, 110, false};
        QTest::newRow("negative size") << head + "Width=-300\nHeight=200\n"
                                       << TPlacement{0, 100, 180, 110, false};
        QTest::newRow("huge values") << head +
                                            "Left=2147483647\nTop=-2147483648\nWidth=999999999\nHeight=50\n"
                                     << TPlacement{0, 100, 180, 110, false};
        QTest::newRow("binary junk") << QByteArray("\x00\xff[Fronts\n=\n\x01Left=3",
                                                   sizeof("\x00\xff[Fronts\n=\n\x01Left=3") - 1)
                                     << TPlacement{0, 100, 180, 110, false};
    }
    void read_section() {
        QFETCH(QByteArray, text);
        QFETCH(TPlacement, read);
        TIniFile ini{QString()};
        ini.LoadFromBytes(text);
        QCOMPARE(Placement::Read(ini, "Fronts", TPlacement{0, 100, 180, 110, false}), read);
    }

    // Save and load again, ten times: no window moves by its frame, and one
    // that was off screen moves once and then stays.
    void no_creep_over_rounds() {
        fronts->Client = QRect(9000 + kFrame.left(), 50, 180, 110); // a screen that went away
        fronts->Shown = true;
        hist->Client = QRect(9500, 50, 180, 110); // on it too: it steps aside from the fronts
        hist->Shown = true;
        link->Shown = true;
        auto d = MakeDesktop();
        d->SaveSessionWindows();
        d->Close();
        QList<TPlacement> first;
        for (int round = 0; round < 10; ++round) {
            d->Start();
            d->LoadSessionWindows();
            const QList<TPlacement> now{main->Current(), link->Current(), fronts->Current(), hist->Current()};
            if (round == 0)
                first = now;
            else
                QCOMPARE(now, first);
            d->SaveSessionWindows();
            d->Close();
        }
        QCOMPARE(first[0], (TPlacement{300, 200, 400, 300, true}));
        QCOMPARE(first[1], (TPlacement{6, 32, 520, 360, true}));
        QCOMPARE(first[2], (TPlacement{1092, 22, 180, 110, true})); // moved in once
        QCOMPARE(first[3], (TPlacement{1068, 46, 180, 110, true}));
        QCOMPARE(Key(d->FileOf({}), "XML", "Left"), 6);
        QCOMPARE(Key(d->FileOf({}), "XML", "Width"), 520);
    }

    // The default desktop at start and exit; a named one changes only by Save Desktop.
    void default_and_named_desktops() {
        auto d = MakeDesktop();
        QCOMPARE(d->CurrentName(), QString("Default.dst"));
        QVERIFY(QFileInfo(d->Folder()).isDir());
        fronts->Shown = true;
        QVERIFY(d->SaveDesktop("/somewhere/else/Work.dst"));
        QCOMPARE(d->CurrentName(), QString("Work.dst"));
        QVERIFY(QFile::exists(Desktops() + "Work.dst"));
        QVERIFY(!QFile::exists("/somewhere/else/Work.dst"));
        QCOMPARE(Key(Desktops() + "Work.dst", "Fronts", "Visible"), 1);
        QCOMPARE(Key(Desktops() + "Work.dst", "Set", "Left"), 300);
        const QByteArray saved = ReadFile(Desktops() + "Work.dst");

        // The session ends and the program exits with the windows elsewhere:
        // the default desktop gets them, the named one stays as saved.
        fronts->Client.moveTopLeft(QPoint(700, 500));
        main->Client.moveTopLeft(QPoint(50, 60));
        QVERIFY(d->SaveSessionWindows());
        QVERIFY(d->Close());
        QCOMPARE(d->CurrentName(), QString("Default.dst"));
        QCOMPARE(ReadFile(Desktops() + "Work.dst"), saved);
        QCOMPARE(Key(d->FileOf({}), "Fronts", "Left"), 700 - kFrame.left());
        QCOMPARE(Key(d->FileOf({}), "Set", "Left"), 50);

        // The next start restores the default desktop.
        main->Client.moveTopLeft(QPoint(0, 0));
        fronts->Client.moveTopLeft(QPoint(0, 0));
        auto next = MakeDesktop();
        next->Start();
        next->LoadSessionWindows();
        QCOMPARE(main->Client.topLeft(), QPoint(50, 60));
        QCOMPARE(fronts->Client.topLeft(), QPoint(700, 500));
        // A window that does not exist is neither read nor written.
        histExists = false;
        QVERIFY(next->SaveDesktop("Later.dst"));
        QVERIFY(TIniFile(Desktops() + "Later.dst").SectionExists("Fronts"));
        QVERIFY(!TIniFile(Desktops() + "Later.dst").SectionExists("Hist"));
        next->LoadSessionWindows();
        QCOMPARE(hist->Applied, 1); // only the first load, while it existed
    }

    // A chosen desktop loads 50 ms later: the main windows, then the skins,
    // then the session windows, from the desktops folder whatever folder was chosen.
    void load_is_deferred() {
        WriteFile(Desktops() + "Aside.dst",
                  "[Set]\nLeft=-10400\nTop=77\n[XML]\nVisible=1\nLeft=5\nTop=6\nWidth=300\nHeight=200\n"
                  "[Fronts]\nVisible=1\nLeft=400\nTop=300\n");
        auto d = MakeDesktop();
        QStringList order;
        connect(d.get(), &TDesktop::mainPlaced, this, [&] {
            order << "main";
            QCOMPARE(fronts->Applied, 0);
        });
        connect(d.get(), &TDesktop::loaded, this, [&] { order << "loaded"; });
        d->LoadDesktop("/tmp/other/folder/Aside.dst");
        QVERIFY(d->LoadPending());
        QCOMPARE(link->Applied, 0);
        QCOMPARE(d->CurrentName(), QString("Default.dst"));
        QTRY_VERIFY(!d->LoadPending());
        QCOMPARE(order, (QStringList{"main", "loaded"}));
        QCOMPARE(d->CurrentName(), QString("Aside.dst"));
        // Saved while a skin change had parked the face aside: back at the left edge.
        QCOMPARE(main->Client.topLeft(), QPoint(0, 77));
        QCOMPARE(link->Current(), (TPlacement{5, 6, 300, 200, true}));
        QCOMPARE(fronts->Current(), (TPlacement{400, 300, 180, 110, true}));
        // Another session's windows come from the loaded desktop.
        fronts->Client.moveTopLeft(QPoint(0, 0));
        d->LoadSessionWindows();
        QCOMPARE(fronts->Current().Left, 400);
    }

    // Missing, unreadable and damaged desktop files give the defaults; one
    // that cannot be read is never written over.
    void bad_files() {
        auto d = MakeDesktop();
        d->LoadDesktop("Missing.dst");
        QTRY_VERIFY(!d->LoadPending());
        QCOMPARE(main->Client.topLeft(), QPoint(0, 0));
        QCOMPARE(link->Current(), (TPlacement{0, 100, 520, 360, false}));

        // A name that is not a readable file: the save says it failed and
        // leaves what is there.
        const QString odd = Desktops() + "Odd.dst";
        QVERIFY(QDir().mkpath(odd + "/inside"));
        QVERIFY(!d->SaveDesktop("Odd.dst"));
        QVERIFY(!d->LastError().isEmpty());
        QVERIFY(QFileInfo(odd + "/inside").isDir());
        // A damaged file loads with the defaults for what it lacks.
        WriteFile(Desktops() + "Damaged.dst", QByteArray("[XML\nLeft=\xff\xfe\n[Set]Left=5\n\0\0", 27));
        d->LoadDesktop("Damaged.dst");
        QTRY_VERIFY(!d->LoadPending());
        QCOMPARE(link->Current(), (TPlacement{0, 100, 520, 360, false}));
    }

    // Settings that would put desktops outside the data folder take the defaults.
    void desktops_folder_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("defaultName");
        QTest::newRow("defaults") << QByteArray() << "Desktops/"
                                  << "Default.dst";
        QTest::newRow("own names") << QByteArray("[Desktop]\nHome=Layouts\nDefault=Mine.dst\n") << "Layouts/"
                                   << "Mine.dst";
        QTest::newRow("climbing out")
            << QByteArray("[Desktop]\nHome=../../etc\nDefault=../x/Evil.dst\n") << "Desktops/"
            << "Evil.dst";
        QTest::newRow("absolute") << QByteArray("[Desktop]\nHome=/etc\nDefault=..\n") << "Desktops/"
                                  << "Default.dst";
        QTest::newRow("backslashes") << QByteArray("[Desktop]\nHome=..\\..\\tmp\nDefault=C:\\d\\A.dst\n")
                                     << "Desktops/"
                                     << "A.dst";
    }
    void desktops_folder() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, folder);
        QFETCH(QString, defaultName);
        auto d = MakeDesktop(settings);
        QCOMPARE(d->Folder(), data + "/" + folder);
        QCOMPARE(d->DefaultName(), defaultName);
        QVERIFY(d->FileOf("../../x.dst").startsWith(d->Folder()));
        QCOMPARE(d->FileOf("../../x.dst"), d->Folder() + "x.dst");
        // The dialog's pattern left in its name field saves nothing.
        QVERIFY(!d->SaveDesktop(d->Folder() + "*.dst"));
        QVERIFY(!QFile::exists(d->Folder() + "*.dst"));
    }

    // Where the window system keeps positions to itself, sizes and the open
    // windows are restored, and the positions in the file are kept.
    void positions_kept_to_the_window_system() {
        WriteFile(Desktops() + "Default.dst",
                  "[XML]\nVisible=1\nLeft=900\nTop=400\nWidth=333\nHeight=222\n[Fronts]\nLeft=11\nTop=12\n");
        auto d = MakeDesktop();
        d->PositionsHonoured = false;
        d->Start();
        QCOMPARE(link->Client, QRect(10, 60, 333, 222));
        QVERIFY(link->Shown);
        fronts->Shown = true;
        QVERIFY(d->SaveSessionWindows());
        QVERIFY(d->Close());
        QCOMPARE(Key(d->FileOf({}), "XML", "Left"), 900);
        QCOMPARE(Key(d->FileOf({}), "Fronts", "Left"), 11);
        QCOMPARE(Key(d->FileOf({}), "Fronts", "Visible"), 1);
        QCOMPARE(Key(d->FileOf({}), "Set", "Left"), -12345);
    }
};

QTEST_GUILESS_MAIN(TestDesktop)
#include "test_desktop.moc"

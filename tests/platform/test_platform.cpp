#include "platform/code_page.h"
#include "platform/folders.h"
#include "platform/registry_store.h"
#include "platform/sound_player.h"
#include "platform/virtual_keys.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TestPlatform : public QObject {
    Q_OBJECT
    TTestHome home;

private slots:
    void code_page_round_trip() {
        QCOMPARE(Ansi::CodePage(), QByteArray("windows-1250"));
        const QString czech =
            QString::fromUtf8("P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148");
        const QByteArray bytes = Ansi::FromUnicode(czech);
        QCOMPARE(bytes.size(), czech.size());
        QCOMPARE(uchar(bytes[1]), uchar(0xF8)); // r with caron in windows-1250
        QCOMPARE(Ansi::ToUnicode(bytes), czech);
        // Every byte survives decode and encode, also the undefined ones.
        QByteArray all(256, 0);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QCOMPARE(Ansi::FromUnicode(Ansi::ToUnicode(all)), all);
        QCOMPARE(Ansi::FromUnicode(QString::fromUtf8("\u4E2D")), QByteArray("?"));
        QVERIFY(!Ansi::SetCodePage("no-such-code-page"));
        QCOMPARE(Ansi::CodePage(), QByteArray("windows-1250"));
    }

    void virtual_keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("code");
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << 116;
        QTest::newRow("F10") << int(Qt::Key_F10) << 0 << 121;
        QTest::newRow("letter F") << int(Qt::Key_F) << 0 << 70;
        QTest::newRow("keypad decimal") << int(Qt::Key_Period) << int(Qt::KeypadModifier) << 110;
        QTest::newRow("keypad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 107;
        QTest::newRow("keypad minus") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << 109;
        QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << 0x65;
        QTest::newRow("ctrl shift alt F5")
            << int(Qt::Key_F5) << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)
            << (116 | 0x2000 | 0x4000 | 0x8000);
        QTest::newRow("modifier alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << 0;
    }
    void virtual_keys() {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(int, code);
        QCOMPARE(VirtualKeys::FromKeyEvent(key, Qt::KeyboardModifiers(mods)), code);
    }

    void registry_names_survive_odd_characters() {
        TRegistry reg;
        QVERIFY(reg.OpenKey(QStringLiteral("SOFTWARE\\Test"), true));
        const QString odd = QStringLiteral("/opt/a=b;[c]%/");
        QVERIFY(reg.WriteString(odd, QStringLiteral("Lindar3")));
        reg.CloseKey();
        TRegistry again;
        QVERIFY(again.OpenKey(QStringLiteral("SOFTWARE\\Test"), false));
        QCOMPARE(again.GetValueNames(), QStringList{odd});
        QCOMPARE(again.ReadString(odd), QStringLiteral("Lindar3"));
        QVERIFY(QFileInfo::exists(home.ConfigHome() +
                                  QStringLiteral("/K7 Varnostel a.s./Torva Lindar/registry.ini")));
        QVERIFY(!again.OpenKey(QStringLiteral("SOFTWARE\\Missing"), false));
    }

    // Executable folders differing only in case are two installations; names
    // stored before keep matching their own folder.
    void registry_names_match_exactly() {
        TRegistry reg;
        QDir().mkpath(QFileInfo(reg.fileName).absolutePath());
        QFile old(reg.fileName);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[SOFTWARE\\Exact]\r\n/opt/Lindar=Lindar\r\n");
        old.close();
        QVERIFY(reg.OpenKey(QStringLiteral("SOFTWARE\\Exact"), false));
        QCOMPARE(reg.ReadString(QStringLiteral("/opt/Lindar")), QStringLiteral("Lindar"));
        QVERIFY(!reg.ValueExists(QStringLiteral("/opt/lindar")));
        QCOMPARE(reg.ReadString(QStringLiteral("/opt/lindar")), QString());
        QVERIFY(reg.WriteString(QStringLiteral("/opt/lindar"), QStringLiteral("Lindar2")));
        const QString wide = QString::fromUtf8("/home/\u0160t\u011Bp\u00E1n/\u4E2D");
        QVERIFY(reg.WriteString(wide, QStringLiteral("Lindar3")));
        QVERIFY(reg.WriteString(wide.toLower(), QStringLiteral("Lindar4")));
        reg.CloseKey();
        TRegistry again;
        QVERIFY(again.OpenKey(QStringLiteral("SOFTWARE\\Exact"), false));
        QCOMPARE(again.GetValueNames(), (QStringList{QStringLiteral("/opt/Lindar"),
                                                     QStringLiteral("/opt/lindar"), wide, wide.toLower()}));
        QCOMPARE(again.ReadString(QStringLiteral("/opt/Lindar")), QStringLiteral("Lindar"));
        QCOMPARE(again.ReadString(QStringLiteral("/opt/lindar")), QStringLiteral("Lindar2"));
        QCOMPARE(again.ReadString(wide), QStringLiteral("Lindar3"));
        QCOMPARE(again.ReadString(wide.toLower()), QStringLiteral("Lindar4"));
    }

    void private_folders() {
        const QString deep = home.Path() + QStringLiteral("/a/b/c");
        QVERIFY(Folders::MakePrivateFolder(deep));
        for (const QString& d : {QString(home.Path() + QStringLiteral("/a")), deep})
            QCOMPARE(QFileInfo(d).permissions() & 0x7077,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(Folders::DataFolderOf(QStringLiteral("Lindar1")),
                 home.DataHome() + QStringLiteral("/K7 Varnostel a.s./Torva Lindar/Lindar1/"));
    }

    void sounds_resolve_only_bare_names() {
        QVERIFY(!InstallDir().isEmpty());
        QVERIFY(!TSoundPlayer::SoundPath(QStringLiteral("Connect.wav")).isEmpty());
        QVERIFY(TSoundPlayer::SoundPath(QStringLiteral("../Sounds/Connect.wav")).isEmpty());
        QVERIFY(TSoundPlayer::SoundPath(QStringLiteral("Missing.wav")).isEmpty());
        QVERIFY(TSoundPlayer::SoundPath(QString()).isEmpty());
        // A waited sound ends by itself (at once without an audio device),
        // and so does one that cannot be played.
        TSoundPlayer player;
        int ended = 0;
        player.PlaySound(QStringLiteral("Connect.wav"), [&ended] { ++ended; });
        QCOMPARE(player.LastPlayed(), QStringLiteral("Connect.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 12000);
        player.PlaySound(QStringLiteral("Missing.wav"), [&ended] { ++ended; });
        QCOMPARE(player.LastPlayed(), QStringLiteral("Connect.wav"));
        QTRY_COMPARE(ended, 2);
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"

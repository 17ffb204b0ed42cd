// The language files shipped with the program: complete, consistent with
// the English one, and sorting names in each language's order.
#include "nls/nls.h"
#include "platform/ini_file.h"
#include "support/test_home.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString DataDir() {
    return qEnvironmentVariable("LINDAR_SOURCE_DIR") + "/data/";
}

const char* const kLanguages[] = {"eng", "cz", "sk", "de"};
// Sections every language must fill alike; the sort tables differ by design.
const char* const kTextSections[] = {"Common", "CommonHint", "Menu",          "MenuHint",
                                     "Texty",  "ParamHint",  "ParamHintRange"};

QSet<QString> Keys(const TIniFile& ini, const QString& section) {
    QSet<QString> keys;
    for (const QString& k : ini.ReadSection(section))
        keys.insert(k.toLower());
    return keys;
}

// Numbered texts the program's windows ask for by number.
QList<int> NamedTexts() {
    QList<int> n = {100, 101, 102, 221,  230,  250,  269,  270,  280,  281,  282,  292,  293,  300,
                    350, 351, 501, 3001, 3002, 3200, 3201, 3300, 3301, 3302, 8704, 8705, 12020};
    auto range = [&n](int from, int to) {
        for (int i = from; i <= to; ++i)
            n.append(i);
    };
    range(201, 209);
    range(1000, 1006);
    range(1050, 1054);
    range(1100, 1105);
    range(1110, 1114);
    range(2000, 2003);
    range(2010, 2011);
    range(3400, 3403);
    range(6200, 6324);
    range(8900, 8905);
    range(12000, 12017);
    range(120000, 120015);
    range(121000, 121009);
    range(121011, 121017);
    range(5600, 5655); // local keys given a terminal key ("DSS 1" ...)
    // Key label texts: 5000 + every action code above 12.
    for (int code :
         {100, 102, 103, 200, 201, 202, 203, 300, 301, 302, 303, 305, 306, 307, 500, 501, 502, 503, 504, 899})
        n.append(5000 + code);
    return n;
}

// Every Text(<number>) written in the sources.
QList<int> TextsInSources() {
    QList<int> numbers;
    const QRegularExpression call(QStringLiteral("\\bText\\((\\d+)\\)"));
    QDirIterator it(qEnvironmentVariable("LINDAR_SOURCE_DIR") + "/src", {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString text = QString::fromUtf8(ReadFile(it.next()));
        for (const auto& m : call.globalMatch(text))
            numbers.append(m.captured(1).toInt());
    }
    return numbers;
}

} // namespace

class TestLanguageFiles : public QObject {
    Q_OBJECT
private slots:
    void same_keys_as_english_data() {
        QTest::addColumn<QString>("code");
        for (const char* code : kLanguages)
            QTest::newRow(code) << QString(code);
    }
    void same_keys_as_english() {
        QFETCH(QString, code);
        QVERIFY2(QFile::exists(DataDir() + "Torvd" + code + ".html"), qPrintable(code));
        const TIniFile eng(DataDir() + "LindarLg.eng");
        const TIniFile own(DataDir() + "LindarLg." + code);
        QVERIFY(eng.Existed() && own.Existed());
        for (const char* section : kTextSections) {
            QVERIFY2(own.SectionExists(section), section);
            const QSet<QString> a = Keys(eng, section), b = Keys(own, section);
            QVERIFY2(a == b, qPrintable(QString("%1: missing %2, extra %3")
                                            .arg(section, QStringList((a - b).values()).join(','),
                                                 QStringList((b - a).values()).join(','))));
            // Only key label 5899 ("no function") is empty on purpose.
            for (const QString& key : b)
                if (key != "5899")
                    QVERIFY2(!own.ReadString(section, key, QString()).trimmed().isEmpty(), qPrintable(key));
        }
    }

    void every_asked_text_exists_data() {
        QTest::addColumn<QString>("code");
        for (const char* code : kLanguages)
            QTest::newRow(code) << QString(code);
    }
    void every_asked_text_exists() {
        QFETCH(QString, code);
        TNLS nls;
        nls.SetFolder(DataDir());
        nls.SetLanguage(code);
        nls.LoadTexts();
        const TIniFile file(DataDir() + "LindarLg." + code);
        const QList<int> asked = NamedTexts() + TextsInSources();
        QVERIFY(asked.size() > 250);
        for (int n : asked) {
            QVERIFY2(file.ValueExists("Texty", QString::number(n)), qPrintable(QString::number(n)));
            if (n != 5899) QVERIFY2(!nls.Text(n).isEmpty(), qPrintable(QString::number(n)));
        }
        // Texts that are followed by a number keep their trailing blank.
        for (int n : {1102, 1103, 3302, 8902, 8903, 120012})
            QVERIFY(nls.Text(n).endsWith(' '));
        QVERIFY(nls.Text(3403).contains("%1"));
    }

    // The PARK key (action 303) parks the call: its label and hint say so.
    void park_key_says_park_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("word");
        QTest::newRow("eng") << "eng"
                             << "park";
        QTest::newRow("cz") << "cz"
                            << "parkovat";
        QTest::newRow("sk") << "sk"
                            << "parkovať";
        QTest::newRow("de") << "de"
                            << "parken";
    }
    void park_key_says_park() {
        QFETCH(QString, code);
        QFETCH(QString, word);
        TNLS nls;
        nls.SetFolder(DataDir());
        nls.SetLanguage(code);
        nls.LoadTexts();
        QVERIFY2(nls.Text(5303).toLower().contains(word.left(5)), qPrintable(nls.Text(5303)));
        const TIniFile file(DataDir() + "LindarLg." + code);
        const QString hint = file.ReadString("CommonHint", "10303", QString());
        QVERIFY2(hint.toLower().contains(word), qPrintable(hint));
    }

    // The committed files are what the generator makes from its tables.
    void files_match_their_generator() {
        const QString python = QStandardPaths::findExecutable("python3");
        if (python.isEmpty()) QSKIP("python3 is not installed");
        QTemporaryDir out;
        QProcess gen;
        gen.start(python,
                  {qEnvironmentVariable("LINDAR_SOURCE_DIR") + "/tools/make_language_files.py", out.path()});
        QVERIFY(gen.waitForFinished(60000));
        QCOMPARE(gen.exitCode(), 0);
        for (const char* code : kLanguages) {
            const QString name = QString("LindarLg.") + code;
            QVERIFY2(ReadFile(out.path() + "/" + name) == ReadFile(DataDir() + name), qPrintable(name));
        }
    }

    // Names sort in each language's alphabetical order.
    void alphabetical_order_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("sorted");
        const QStringList cz = {"Ábel",    "Adam",    "Cibulka", "Čapek", "Čech",  "Dvořák", "Hrubý",
                                "Chalupa", "Chrudim", "Ivan",    "Ryba",  "Řehoř", "Sova",   "Svoboda",
                                "Šafář",   "Šťastný", "Tůma",    "Zeman", "Žák"};
        QTest::newRow("cz") << "cz" << cz;
        QTest::newRow("sk") << "sk" << QStringList{"Ábel",  "Adam",   "Ärmel",  "Bača", "Cyril", "Čierny",
                                                   "Hudák", "Chovan", "Ivan",   "Orol", "Ôsmy",  "Pavol",
                                                   "Sokol", "Šimko",  "Zuzana", "Žiak"};
        QTest::newRow("de") << "de" << QStringList{"Abel", "Äpfel",  "Apfelbaum", "Bach",   "Cäsar", "Chor",
                                                   "Mai",  "Müller", "Muster",    "Strauß", "Struck"};
        QTest::newRow("eng") << "eng" << QStringList{"abbot", "Baker", "Chase", "Cole", "Zeta"};
    }
    void alphabetical_order() {
        QFETCH(QString, code);
        QFETCH(QStringList, sorted);
        TNLS nls;
        nls.SetFolder(DataDir());
        nls.SetLanguage(code);
        nls.LoadTexts();
        QStringList names = sorted;
        std::reverse(names.begin(), names.end());
        std::stable_sort(names.begin(), names.end(), [&nls](const QString& a, const QString& b) {
            return nls.SortKeyBytes(a) < nls.SortKeyBytes(b);
        });
        QCOMPARE(names, sorted);
    }
};

QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "test_language_files.moc"

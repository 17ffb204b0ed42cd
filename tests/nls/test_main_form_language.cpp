// The main window's languages: the language submenus, applying a language
// to the main window, its menus and the open windows, the help page.
#include "common/message_box.h"
#include "common/texts.h"
#include "nls/nls.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/tag.h"
#include "shell/about_form.h"
#include "shell/help_window.h"
#include "shell/main_form.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

#include <memory>

namespace {

QStringList Checked(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isChecked()) out << a->text();
    return out;
}

QStringList Captions(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        out << a->text();
    return out;
}

QList<QAction*> AllItems(const QList<QAction*>& items) {
    QList<QAction*> out;
    for (QAction* a : items) {
        out << a;
        if (a->menu()) out << AllItems(a->menu()->actions());
    }
    return out;
}

} // namespace

class TestMainFormLanguage : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;
    TFMain* main = nullptr;
    TFAbout* about = nullptr;

    void Start(const QString& lang = QString()) {
        TProgramOptions o;
        o.linkWindow = false;
        o.numberedTexts = false;
        o.writeIni = !lang.isEmpty();
        o.extraIni = "[Main]\nLang=" + lang + "\n";
        fx->Start(o);
        main = &fx->Main();
        about = FAbout;
    }

    void Stop() {
        fx->Stop();
        main = nullptr;
        about = nullptr;
    }
    template <class T = QAction> T* Child(const char* name) const {
        for (T* x : main->findChildren<T*>())
            if (x->objectName() == QLatin1String(name)) return x;
        return nullptr;
    }
    QMenu* Menu(const char* name) const { return Child<QMenu>(name); }

    QAction* LanguageItem(QMenu* menu, const QString& code) {
        for (QAction* a : menu->actions())
            if (a->text() == code) return a;
        return nullptr;
    }

private slots:
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() {
        Stop();
        fx.reset();
    }

    // Items are the lower-case codes; the configured code checks an item
    // only when it is spelt the same, but opens its file whatever the case.
    void start_up_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("error");
        QTest::newRow("Cz") << "Cz" << QStringList{} << "Otevřít"
                            << "Chyba";
        QTest::newRow("cz") << "cz" << QStringList{"cz"} << "Otevřít"
                            << "Chyba";
        QTest::newRow("eng") << "eng" << QStringList{"eng"} << "Open"
                             << "Error";
        QTest::newRow("unknown: English stands in") << "xx" << QStringList{"eng"} << "Open"
                                                    << "Error";
    }
    void start_up() {
        QFETCH(QString, lang);
        QFETCH(QStringList, checked);
        QFETCH(QString, open);
        QFETCH(QString, error);
        MessageBoxHook::SetNextAnswers({QMessageBox::Ok});
        Start(lang);
        // A language without a file is told once.
        const QStringList told = MessageBoxHook::TakeShown();
        QCOMPARE(told.size(), lang == "xx" ? 1 : 0);
        if (lang == "xx")
            QVERIFY2(told[0].contains("\"xx\"") && told[0].contains("English"), qPrintable(told[0]));
        QCOMPARE(Captions(Menu("PopupLanguageMenu")), (QStringList{"cz", "de", "eng", "sk"}));
        QCOMPARE(Captions(Menu("LanguageSel")), Captions(Menu("PopupLanguageMenu")));
        QCOMPARE(Checked(Menu("PopupLanguageMenu")), checked);
        QCOMPARE(Checked(Menu("LanguageSel")), checked);
        QCOMPARE(Child("PopupOpen")->text(), open);
        QCOMPARE(Text(100), error);
        QVERIFY(Child("PopupLanguage")->isEnabled());
        QVERIFY(Menu("PopupLanguageMenu")->actions().first()->isEnabled());
        // After choosing cz its item is checked.
        LanguageItem(Menu("PopupLanguageMenu"), "cz")->trigger();
        QCOMPARE(Checked(Menu("PopupLanguageMenu")), QStringList{"cz"});
        QCOMPARE(Checked(Menu("LanguageSel")), QStringList{"cz"});
    }

    // Each language from the pop-up menu retranslates the main window, its
    // menus and the open windows at once, picks its help page, and is kept.
    void choosing_each_language_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("aboutTitle");
        QTest::addColumn<QString>("idle");
        QTest::newRow("cz") << "cz"
                            << "Otevřít"
                            << "Otevřít spojení s ústřednou"
                            << "Najít další"
                            << "O aplikaci"
                            << "Klid";
        QTest::newRow("sk") << "sk"
                            << "Otvoriť"
                            << "Otvoriť spojenie s ústredňou"
                            << "Nájsť ďalšie"
                            << "O aplikácii"
                            << "Pokoj";
        QTest::newRow("de") << "de"
                            << "Öffnen"
                            << "Sitzung mit der Anlage öffnen"
                            << "Weitersuchen"
                            << "Info"
                            << "Bereit";
        QTest::newRow("eng") << "eng"
                             << "Open"
                             << "Open the session with the exchange"
                             << "Find next"
                             << "About"
                             << "Idle";
    }
    void choosing_each_language() {
        QFETCH(QString, code);
        QFETCH(QString, open);
        QFETCH(QString, hint);
        QFETCH(QString, find);
        QFETCH(QString, aboutTitle);
        QFETCH(QString, idle);
        // Start in another language, with the help window open.
        Start(code == "eng" ? "cz" : "eng");
        Child("Content1")->trigger();
        auto* help = main->findChild<TFHelp*>();
        QVERIFY(help && help->isVisible());
        const QString before = help->ButtonFind->text();

        QAction* item = LanguageItem(Menu("PopupLanguageMenu"), code);
        QVERIFY(item && item->isEnabled());
        item->trigger();
        QCOMPARE(Child("PopupOpen")->text(), open);
        QCOMPARE(Child("MenuOpen")->text(), open);
        QCOMPARE(Child<QToolButton>("SpeedButtonOpen")->toolTip(), hint);
        QCOMPARE(help->ButtonFind->text(), find);
        // The open help window shows the page of the new language.
        QCOMPARE(help->Browser->source().fileName(), "Torvd" + code + ".html");
        QVERIFY(help->ButtonFind->text() != before);
        QCOMPARE(Text(1003), idle);
        QCOMPARE(Checked(Menu("PopupLanguageMenu")), QStringList{code});
        QCOMPARE(Checked(Menu("LanguageSel")), QStringList{code});
        QCOMPARE(main->Settings().Lang, code);
        QCOMPARE(QFileInfo(main->HelpFile()).fileName(), "Torvd" + code + ".html");
        // The about box translates itself when it is shown.
        about->show();
        QCOMPARE(about->windowTitle(), aboutTitle);
        if (const QString shots = qEnvironmentVariable("LINDAR_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(about->grab().save(shots + "/about-" + code + ".png"));
        about->hide();

        if (const QString shots = qEnvironmentVariable("LINDAR_SCREENSHOT_DIR"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            QCoreApplication::processEvents(); // pending layouts
            QVERIFY(main->grab().save(shots + "/main-" + code + ".png"));
            Menu("PopupMenu1")->popup(main->mapToGlobal(QPoint(40, 40)));
            Child("PopupSet")
                ->menu()
                ->popup(main->mapToGlobal(QPoint(40, 40)) + QPoint(Menu("PopupMenu1")->width(), 0));
            QVERIFY(Menu("PopupMenu1")->grab().save(shots + "/popup-" + code + ".png"));
            QVERIFY(Child("PopupSet")->menu()->grab().save(shots + "/popup-set-" + code + ".png"));
            Menu("PopupLanguageMenu")->popup(main->mapToGlobal(QPoint(300, 40)));
            QVERIFY(Menu("PopupLanguageMenu")->grab().save(shots + "/languages-" + code + ".png"));
            Menu("PopupLanguageMenu")->hide();
            QVERIFY(help->grab().save(shots + "/help-" + code + ".png"));
            Child("PopupSet")->menu()->hide();
            Menu("PopupMenu1")->hide();
        }
        // The choice is written back at exit.
        Stop();
        QCOMPARE(TIniFile(fx->IniFile()).ReadString("Main", "Lang", QString()), code);
    }

    // The language files carry a text for every tag of the main window and
    // of the windows this part translates.
    void every_tag_has_texts() {
        Start("eng");
        const TIniFile eng(InstallDir() + "/LindarLg.eng");
        QVERIFY(eng.Existed());
        int items = 0;
        for (QAction* a : AllItems(Menu("PopupMenu1")->actions() + Menu("MainMenu")->actions())) {
            if (Tag(a) == 0) continue;
            ++items;
            QVERIFY2(eng.ValueExists("Menu", QString::number(Tag(a))), qPrintable(a->objectName()));
        }
        QVERIFY(items > 50);
        for (QToolButton* b : Child<QWidget>("ToolBar1")->findChildren<QToolButton*>())
            if (Tag(b))
                QVERIFY2(eng.ValueExists("CommonHint", QString::number(Tag(b))), qPrintable(b->objectName()));
        Child("Content1")->trigger();
        QList<QObject*> forms = {main, about, main->findChild<TFHelp*>()};
        for (QObject* form : forms)
            for (QObject* o : QList<QObject*>{form} + form->findChildren<QObject*>())
                if (qobject_cast<QWidget*>(o) && Tag(o) && !qobject_cast<QToolButton*>(o) &&
                    !o->property("SkinControl").toBool()) // skin controls carry action codes
                    QVERIFY2(eng.ValueExists("Common", QString::number(Tag(o))), qPrintable(o->objectName()));
    }

    // A file named with an upper-case extension lists as its lower-case code
    // and is opened for it.
    void upper_case_file_name() {
        QTemporaryDir install;
        QVERIFY(QFile::copy(InstallDir() + "/LindarLg.de", install.path() + "/LindarLg.DE"));
        QVERIFY(QFile::copy(InstallDir() + "/LindarLg.eng", install.path() + "/LindarLg.eng"));
        const QByteArray saved = qgetenv("LINDAR_INSTALL_DIR");
        qputenv("LINDAR_INSTALL_DIR", install.path().toLocal8Bit());
        auto restore = qScopeGuard([&] { qputenv("LINDAR_INSTALL_DIR", saved); });
        Start("eng");
        QCOMPARE(Captions(Menu("PopupLanguageMenu")), (QStringList{"de", "eng"}));
        LanguageItem(Menu("PopupLanguageMenu"), "de")->trigger();
        QCOMPARE(main->Settings().Lang, QString("de"));
        QCOMPARE(main->Nls().Code(), QString("de"));
        QCOMPARE(Text(100), QString("Fehler"));
        QCOMPARE(Child("PopupOpen")->text(), QString("Öffnen"));
        // No German help page here: the English one is chosen.
        QCOMPARE(QFileInfo(main->HelpFile()).fileName(), QString("Torvdeng.html"));
    }

    // A language file that cannot be read is told once, with the file and why;
    // the other languages still work.
    void unreadable_language_file_is_told_once() {
        QTemporaryDir install;
        QVERIFY(QFile::copy(InstallDir() + "/LindarLg.eng", install.path() + "/LindarLg.eng"));
        QVERIFY(WriteFile(install.path() + "/LindarLg.sk", "garbage without sections\n"));
        const QByteArray saved = qgetenv("LINDAR_INSTALL_DIR");
        qputenv("LINDAR_INSTALL_DIR", install.path().toLocal8Bit());
        auto restore = qScopeGuard([&] { qputenv("LINDAR_INSTALL_DIR", saved); });
        MessageBoxHook::SetNextAnswers({QMessageBox::Ok});
        Start("eng");
        QVERIFY(MessageBoxHook::TakeShown().filter("LindarLg").isEmpty());
        for (int i = 0; i < 2; ++i)
            LanguageItem(Menu("PopupLanguageMenu"), "sk")->trigger();
        // (this installation has no skins: that box is another one)
        const QStringList shown = MessageBoxHook::TakeShown().filter("LindarLg");
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].contains("LindarLg.sk"));
        QVERIFY(shown[0].contains("not a language file"));
        LanguageItem(Menu("PopupLanguageMenu"), "eng")->trigger();
        QCOMPARE(Text(100), QString("Error"));
        QVERIFY(MessageBoxHook::TakeShown().filter("LindarLg").isEmpty());
    }
};

QTEST_MAIN(TestMainFormLanguage)
#include "test_main_form_language.moc"

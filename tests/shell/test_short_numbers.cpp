// The short numbers through the program and the stand-in exchange: the
// windows filled from the exchange's tables, an entry edited in its dialog
// and written back, dialled by a click, and the windows toggled by the
// face's keys.
#include "face/face_controller.h"
#include "face/skin_set.h"
#include "face/skin_widgets.h"
#include "linesettings/per_set_form.h"
#include "linesettings/short_forms.h"
#include "link/codec.h"
#include "link/session.h"
#include "pbx_sim.h"
#include "platform/tag.h"
#include "shell/main_form.h"
#include "shell/main_form_shorts.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

class TestShortNumbers : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    TFMain& Main() const { return fx->Main(); }
    TTerminalSession& Term() const { return *Main().Terminal().Session; }
    TMainShorts& Shorts() const { return *Main().findChild<TMainShorts*>(); }
    void Login() {
        fx->Start();
        QTRY_VERIFY(Main().SessionWindowsMade());
        QTRY_VERIFY(!Main().Face().Skins().Changing());
        QTRY_VERIFY(Term().Pbx.SysInfoRead);
    }
    QString Catalogued(int code) const {
        for (const TNamedCode& c : Term().Pbx.Catalogue)
            if (c.Code == code) return c.Text;
        return QStringLiteral("<none>");
    }
    TSkinImage* Key(int code) const {
        for (TSkinImage* image : Main().findChildren<TSkinImage*>())
            if (Tag(image) == code && image->isVisibleTo(&Main())) return image;
        return nullptr;
    }
    QList<QByteArray> Requests(const QByteArray& type, const QByteArray& act) const {
        QList<QByteArray> out;
        for (const QByteArray& r : fx->Requests(type))
            if (Veld::GetAttribute(r, "Act") == act) out << r;
        return out;
    }

private slots:
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() { fx.reset(); }

    // The personal window shows the exchange's entries; one edited in its
    // dialog goes to the exchange, and its button, the catalogue and a key
    // label follow; a click dials it.
    void edit_and_dial_personal() {
        Login();
        TFPer* per = Shorts().Personal();
        TFShorts* common = Shorts().Common();
        QVERIFY(per && common);
        QTRY_COMPARE(per->Button(5)->text(), QString("Alpha"));
        QCOMPARE(per->Button(0)->text(), QString("Office"));
        QCOMPARE(per->Button(15)->toolTip(), QString("Beta : 0257000111"));
        QTRY_COMPARE(common->Button(1)->text(), QString("Service"));
        QCOMPARE(Shorts().Tables().Entry(TShortKind::Common, 1).Flags, 2u + 128u);
        QCOMPARE(Catalogued(768 + 5), QString("Alpha"));
        QCOMPARE(Catalogued(1024 + 10), QString("Store"));
        QVERIFY(Term().AssignKey(3, 3 * 256 + 5));
        auto* label = qobject_cast<QLabel*>(Main().Face().Skins().Slot(0)->LabelByCode(603));
        QVERIFY(label);
        QCOMPARE(label->text(), QString("Alpha"));

        fx->Answer("TFPerSet", [](QWidget* w) {
            auto* dialog = static_cast<TFPerSet*>(w);
            dialog->EditText->setText("Alpha office");
            dialog->EditNum->clear();
            dialog->EditNum->insert("0601 111 222");
            dialog->BitBtnOK->click();
        });
        per->EditEntry(5);
        QTRY_COMPARE(Requests("SHORT", "SET").size(), 1);
        const QByteArray set = Requests("SHORT", "SET").first();
        QCOMPARE(Veld::GetAttribute(set, "Pos"), QByteArray("5"));
        QCOMPARE(Veld::GetAttribute(set, "Num"), QByteArray("0601111222"));
        QCOMPARE(Veld::GetTextAttribute(set, "Text"), QString("Alpha office"));
        QCOMPARE(per->Button(5)->text(), QString("Alpha office"));
        QTRY_COMPARE(Catalogued(768 + 5), QString("Alpha office"));
        QTRY_COMPARE(label->text(), QString("Alpha office"));
        // The exchange announces the change; the entry asked again reads the same.
        auto asked5 = [this] {
            int n = 0;
            for (const QByteArray& r : Requests("SHORT", "GET"))
                n += Veld::GetAttribute(r, "Pos") == "5";
            return n;
        };
        QTRY_COMPARE(asked5(), 2);
        QTRY_COMPARE(Shorts().Tables().Outstanding(), 0);
        QCOMPARE(per->Button(5)->toolTip(), QString("Alpha office : 0601111222"));

        per->Button(5)->click();
        QTRY_COMPARE(Requests("COMM", "SHORT").size(), 1);
        QCOMPARE(Veld::GetAttribute(Requests("COMM", "SHORT").first(), "Num"), QByteArray("5"));
        common->Button(0)->click();
        QTRY_COMPARE(Requests("COMM", "MEM").size(), 1);
        QCOMPARE(Veld::GetAttribute(Requests("COMM", "MEM").first(), "Num"), QByteArray("0"));
    }

    // All entries announced at once: every one shows, the catalogue is made
    // once for the burst.
    void all_entries_at_once() {
        Login();
        TFShorts* common = Shorts().Common();
        QTRY_COMPARE(Shorts().Tables().Outstanding(), 0);
        QTest::qWait(50);
        int settled = 0;
        connect(&Shorts().Tables(), &TShortTables::settled, this, [&settled] { ++settled; });
        fx->Exchange().Command("shorts 21");
        QTRY_COMPARE(common->Button(198)->text(), QString("Common 198"));
        QTRY_COMPARE(Shorts().Tables().Outstanding(), 0);
        QTest::qWait(300);
        QCOMPARE(settled, 1);
        QCOMPARE(Shorts().Personal()->Button(111)->text(), QString("Personal 111"));
        QCOMPARE(Shorts().Personal()->Button(5)->text(), QString("Alpha"));
        QCOMPARE(Catalogued(1024 + 150), QString("Common 150"));
    }

    // Keys with the window functions toggle the windows; the windows go
    // with the session.
    void keys_toggle_windows() {
        Login();
        QVERIFY(Term().AssignKey(0, 547));
        QVERIFY(Term().AssignKey(1, 548));
        TSkinImage* key0 = Key(600);
        TSkinImage* key1 = Key(601);
        QVERIFY(key0 && key1);
        QPointer<TFPer> per = Shorts().Personal();
        QPointer<TFShorts> common = Shorts().Common();
        QVERIFY(!per->isVisible() && !common->isVisible());
        QTest::mouseClick(key0, Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_VERIFY(per->isVisible());
        QVERIFY(!common->isVisible());
        auto* button = Main().findChild<QToolButton*>("SpeedButtonPersonal");
        QTRY_VERIFY(button->isChecked());
        QTest::mouseClick(key1, Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_VERIFY(common->isVisible());
        QTest::mouseClick(key0, Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_VERIFY(!per->isVisible());
        QTRY_VERIFY(!button->isChecked());
        Main().Session().Close();
        QTRY_VERIFY(!per && !common);
        QTRY_VERIFY(std::none_of(Term().Pbx.Catalogue.begin(), Term().Pbx.Catalogue.end(),
                                 [](const TNamedCode& c) { return c.Code >= 768 && c.Code < 1280; }));
    }
};

QTEST_MAIN(TestShortNumbers)
#include "test_short_numbers.moc"

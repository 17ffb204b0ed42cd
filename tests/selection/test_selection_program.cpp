#include "common/message_box.h"
#include "link/codec.h"
#include "link/session.h"
#include "pbx_sim.h"
#include "shell/main_form.h"
#include "shell/main_form_selection.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <memory>

// Dialling the selected text through the program and the stand-in
// exchange: the action the hot key runs reads the selection, dials a plain
// number at once and asks first for a text that holds more.
class TestSelectionProgram : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

    TFMain& Main() const { return fx->Main(); }
    TTerminalSession& Term() const { return *fx->Main().Terminal().Session; }
    QStringList Dialled() const { return fx->Dialled(); }
    static void Select(const QString& text) {
        QClipboard* c = QGuiApplication::clipboard();
        c->setText(text, c->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard);
    }

private slots:
    void init() {
        fx = std::make_unique<TProgramFixture>();
        fx->Start();
        QTRY_VERIFY(Main().Session().IsOpen());
        QTRY_VERIFY(!Term().View.CallState.isEmpty());
    }
    void cleanup() {
        MessageBoxHook::Reset();
        fx.reset();
    }

    void dials_the_selection_data() {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("answer"); // the question's answer; 0: no question
        QTest::addColumn<QStringList>("dialled");
        QTest::newRow("a number, at once") << "22" << 0 << QStringList{"22"};
        QTest::newRow("written with blanks") << " 2 3\n" << 0 << QStringList{"23"};
        QTest::newRow("with a name, asked, yes")
            << "Petr Svoboda, 22" << int(QMessageBox::Yes) << QStringList{"22"};
        QTest::newRow("asked, no") << "room 4, line 23" << int(QMessageBox::No) << QStringList{};
        QTest::newRow("no number") << "hello" << 0 << QStringList{};
    }
    void dials_the_selection() {
        QFETCH(QString, selection);
        QFETCH(int, answer);
        QFETCH(QStringList, dialled);
        // A box that should not come would take this answer and be seen.
        MessageBoxHook::SetNextAnswers({answer ? QMessageBox::StandardButton(answer) : QMessageBox::Yes});
        Select(selection);
        QAction* action = Main().findChild<QAction*>("DialSelectionItem");
        QVERIFY(action);
        action->trigger();
        if (!dialled.isEmpty()) QTRY_COMPARE(Dialled(), dialled);
        QTest::qWait(200); // nothing more goes out
        QCOMPARE(Dialled(), dialled);
        const QStringList shown = MessageBoxHook::TakeShown();
        QCOMPARE(shown.size(), answer ? 1 : 0);
        if (answer) QVERIFY2(shown[0].contains("#8986"), qPrintable(shown[0]));
    }
};

QTEST_MAIN(TestSelectionProgram)
#include "test_selection_program.moc"

#include "face/face_controller.h"
#include "face/skin_set.h"
#include "link/session.h"
#include "platform/tag.h"
#include "print/print_form.h"
#include "print_reader.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The print dialog through the program: opened from the main window's menu
// on the logged-in demo face, printed to a PDF file.
class TestPrintSeams : public QObject {
    Q_OBJECT
    std::unique_ptr<TProgramFixture> fx;

private slots:
    void init() { fx = std::make_unique<TProgramFixture>(); }
    void cleanup() { fx.reset(); }

    void labels_of_the_face_printed() {
        QTemporaryDir out;
        const QString pdf = out.filePath("labels.pdf");
        TProgramOptions o;
        o.extraIni = "[Print]\nPdfFile=" + pdf + "\n";
        fx->Start(o);
        TFMain& main = fx->Main();
        QTRY_VERIFY(main.Session().IsOpen());
        QTRY_VERIFY(!main.Face().Skins().Changing());
        QTRY_VERIFY(main.Terminal().Session->Pbx.Line.KeyCount > 0);
        // The demo line is an Economy telephone: its strips carry keys 0-3 and 8-15.
        QCOMPARE(int(main.Terminal().Session->Pbx.Line.Terminal), 5);
        // The labels of those keys once the key table has named them.
        auto faceLabels = [&main] {
            QStringList texts;
            for (QLabel* label : main.findChildren<QLabel*>()) {
                const int key = Tag(label) - 600;
                if (label->objectName().contains("LabelN") &&
                    ((key >= 0 && key < 4) || (key >= 8 && key < 16)) && !label->text().isEmpty())
                    texts << label->text();
            }
            return texts;
        };
        QTRY_VERIFY(faceLabels().size() >= 8);
        QTRY_VERIFY(!main.Face().Skins().Changing());
        const QStringList expected = faceLabels();

        QAction* item = main.findChild<QAction*>("Printbuttons1");
        QVERIFY(item);
        main.UpdateControls();
        QVERIFY(item->isEnabled());
        // A text edited in the dialog is printed; the face keeps its own.
        QLabel* first = nullptr;
        for (QLabel* label : main.findChildren<QLabel*>())
            if (label->objectName().contains("LabelN") && Tag(label) == 600) first = label;
        QVERIFY(first && !first->text().isEmpty());
        const QString faceText = first->text();
        bool printed = false;
        int fields = 0;
        fx->Answer("TFPrint", [&](QWidget* w) {
            auto* dialog = qobject_cast<TFPrint*>(w);
            QVERIFY(dialog);
            fields = int(dialog->Fields.size());
            for (QLineEdit* field : dialog->Fields)
                if (Tag(field) == 600) field->setText("Vrátnice");
            for (QCheckBox* box : dialog->Boxes)
                box->click();
            dialog->BitBtnPrint->click();
            printed = true;
            dialog->BitBtnCancel->click();
        });
        item->trigger();
        QTRY_VERIFY(printed);
        QTRY_VERIFY(!main.findChild<TFPrint*>());
        QVERIFY(fields >= 12);
        QVERIFY(fx->DialogsSeen.contains("TFPrint"));

        const TPdfPage page = ReadPdf(pdf);
        QVERIFY2(page.read, qPrintable(page.error));
        const QString printedText = page.Texts().join(' ');
        for (const QString& text : expected)
            if (text != faceText)
                QVERIFY2(printedText.contains(text.simplified()),
                         qPrintable(text + " not in: " + printedText));
        QVERIFY2(page.Find("Vrátnice"), qPrintable(printedText));
        QCOMPARE(first->text(), faceText);

        // The command is there for the telephones with label strips only.
        TLine& line = main.Terminal().Session->Pbx.Line;
        for (const auto& [terminal, enabled] :
             {std::pair{3, false}, {255, false}, {0, true}, {4, true}, {8, true}}) {
            line.Terminal = uint8_t(terminal);
            main.UpdateControls();
            QVERIFY2(item->isEnabled() == enabled, qPrintable(QString::number(terminal)));
        }
    }
};

QTEST_MAIN(TestPrintSeams)
#include "test_print_seams.moc"

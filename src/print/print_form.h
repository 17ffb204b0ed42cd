#pragma once

#include "print/print_key.h"

#include <QDialog>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TPrintLibrary;

// What the print dialog takes from the phone face: the five background
// pictures (telephone, modules 1-4) where the face shows them, the key
// labels, and the terminal and module types.
struct TPrintFace {
    struct TPicture {
        QPixmap picture;
        QRect rect;
    };
    struct TLabel {
        QString name;
        QRect rect;
        QString text;
        int tag = 0;
    };
    std::array<TPicture, 5> backgrounds;
    std::vector<TLabel> labels;
    int terminal = 255;
    std::array<int, 4> modules{};
};

// The key label print dialog: the face's pictures with a text field over
// every key label, a check box per label strip, the paper, and Preview,
// Print and Cancel. The print library does the pages; without it the
// buttons are disabled and the dialog says why.
class TFPrint : public QDialog {
    Q_OBJECT
public:
    // pdfFile: not empty sends the pages to that PDF file instead of a printer.
    TFPrint(QWidget* parent, const TPrintFace& face, const QString& installFolder, const QString& pdfFile);
    ~TFPrint() override;

    std::array<QLabel*, 5> Backgrounds{}; // ImageBg, ImageE1Bg ... ImageE4Bg
    QWidget* Panel1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // A4
    QRadioButton* RadioButton2 = nullptr; // A5
    QPushButton* BitBtnPreview = nullptr;
    QPushButton* BitBtnPrint = nullptr;
    QPushButton* BitBtnCancel = nullptr;
    QLabel* LabelReason = nullptr; // why printing is not available
    std::vector<QCheckBox*> Boxes;
    std::vector<QLineEdit*> Fields;

    const std::vector<TPrintKey>& Blocks() const { return blocks_; }
    int Paper() const;
    void BitBtnPreviewClick();
    void BitBtnPrintClick();

signals:
    // A print or preview ended (a TPrintOutcome and the pages made).
    void RunFinished(int outcome, int pages);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Call(bool print);
    void LayOutPanel();
    static void Finished(void* context, std::int32_t outcome, std::int32_t pages);
    void ShowOutcome(int outcome);

    std::vector<TPrintKey> blocks_;
    std::unique_ptr<TPrintLibrary> library_;
    QString pdfFile_;
};

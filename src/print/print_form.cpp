#include "print/print_form.h"

#include "common/message_box.h"
#include "common/texts.h"
#include "nls/form_translator.h"
#include "platform/tag.h"
#include "print/block_table.h"
#include "print/print_library.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kPanelHeight = 44;

// A sheet of paper for the paper choice, drawn upright or lying.
QPixmap PaperPicture(bool lying) {
    QPixmap p(lying ? QSize(22, 16) : QSize(16, 22));
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(Qt::darkGray);
    painter.setBrush(Qt::white);
    painter.drawRect(p.rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::gray);
    for (int y = 4; y < p.height() - 3; y += 3)
        painter.drawLine(3, y, p.width() - 4, y);
    return p;
}

} // namespace

TFPrint::TFPrint(QWidget* parent, const TPrintFace& face, const QString& installFolder,
                 const QString& pdfFile)
    : QDialog(parent), pdfFile_(pdfFile) {
    setObjectName(QStringLiteral("FPrint"));
    SetTag(this, 9200);
    setWindowTitle(QStringLiteral("Prints"));
    setWindowModality(Qt::WindowModal);

    // The face's pictures where the face has them; the dialog ends 8 pixels
    // right of the last one.
    static const char* const names[] = {"ImageBg", "ImageE1Bg", "ImageE2Bg", "ImageE3Bg", "ImageE4Bg"};
    int right = 0, bottom = 0;
    for (size_t i = 0; i < 5; ++i) {
        const TPrintFace::TPicture& pic = face.backgrounds[i];
        auto* image = new QLabel(this);
        image->setObjectName(QLatin1String(names[i]));
        image->setGeometry(pic.rect);
        image->setPixmap(pic.picture);
        image->setScaledContents(true);
        Backgrounds[i] = image;
        bottom = std::max(bottom, pic.rect.bottom() + 1);
    }
    for (size_t i = 4; i >= 1 && right == 0; --i) // the last module with a picture
        if (face.backgrounds[i].rect.width() > 0) right = face.backgrounds[i].rect.right() + 1;
    if (right == 0) right = face.backgrounds[0].rect.width();
    const int width = right + 8;

    std::array<int, 4> lefts{};
    for (size_t n = 0; n < 4; ++n)
        lefts[n] = face.backgrounds[n + 1].rect.left();
    blocks_ = BuildBlockTable(face.terminal, face.modules, lefts);
    for (size_t i = 0; i < blocks_.size(); ++i) {
        auto* box = new QCheckBox(Text(350), this);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        SetTag(box, 100000 + int(i));
        box->move(blocks_[i].BoxLeft, blocks_[i].BoxTop);
        box->adjustSize();
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { blocks_[i].Print = on ? 1 : 0; });
        Boxes.push_back(box);
    }
    for (const TPrintFace::TLabel& label : face.labels) {
        if (label.tag == 0 || !label.name.contains(u"LabelN")) continue;
        auto* field = new QLineEdit(label.text, this);
        field->setObjectName(QStringLiteral("Edit") + label.name);
        field->setFrame(false);
        field->setGeometry(label.rect.translated(-1, -1));
        field->setTextMargins(0, 0, 0, 0);
        field->setCursorPosition(0); // a long text shows its start
        SetTag(field, label.tag);
        Fields.push_back(field);
    }
    // A strip's box stays clickable where it lies over the labels.
    for (QCheckBox* box : Boxes)
        box->raise();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    RadioButton1 = new QRadioButton(QStringLiteral("A4"), Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    SetTag(RadioButton1, 5930);
    RadioButton1->setIcon(PaperPicture(true));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("A5"), Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    SetTag(RadioButton2, 5931);
    RadioButton2->setIcon(PaperPicture(false));
    BitBtnPreview = new QPushButton(QStringLiteral("Preview"), Panel1);
    BitBtnPreview->setObjectName(QStringLiteral("BitBtnPreview"));
    SetTag(BitBtnPreview, 4);
    BitBtnPrint = new QPushButton(QStringLiteral("Print"), Panel1);
    BitBtnPrint->setObjectName(QStringLiteral("BitBtnPrint"));
    SetTag(BitBtnPrint, 3);
    BitBtnPrint->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), Panel1);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    SetTag(BitBtnCancel, 2);
    LabelReason = new QLabel(Panel1);
    LabelReason->setObjectName(QStringLiteral("LabelReason"));
    LabelReason->setWordWrap(true);
    connect(BitBtnPreview, &QPushButton::clicked, this, &TFPrint::BitBtnPreviewClick);
    connect(BitBtnPrint, &QPushButton::clicked, this, &TFPrint::BitBtnPrintClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    TranslateForm(this, true);

    library_ = std::make_unique<TPrintLibrary>(installFolder);
    const QString reason = library_->Reason();
    BitBtnPreview->setEnabled(reason.isEmpty());
    BitBtnPrint->setEnabled(reason.isEmpty());
    LabelReason->setText(reason);
    LabelReason->setVisible(!reason.isEmpty());
    int panelHeight = kPanelHeight;
    if (!reason.isEmpty()) panelHeight += LabelReason->heightForWidth(width - 16) + 4;
    Panel1->setGeometry(0, bottom, width, panelHeight);
    setFixedSize(width, bottom + panelHeight);
    LayOutPanel();
}

TFPrint::~TFPrint() {
    // What the library made goes while its code is still loaded.
    qDeleteAll(findChildren<QObject*>(QStringLiteral("LindarPrintRun"), Qt::FindDirectChildrenOnly));
    library_.reset();
}

int TFPrint::Paper() const {
    return RadioButton1->isChecked() ? 1 : 2;
}

void TFPrint::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    LayOutPanel();
}

void TFPrint::LayOutPanel() {
    if (!Panel1) return;
    for (QPushButton* b : {BitBtnPreview, BitBtnPrint, BitBtnCancel})
        b->adjustSize();
    const int w = Panel1->width();
    const int v = (w - BitBtnCancel->width() - BitBtnPreview->width()) / 4;
    const int top = (kPanelHeight - BitBtnPreview->height()) / 2;
    BitBtnPreview->move(v, top);
    BitBtnPrint->move(BitBtnPreview->geometry().right() + 1 + 8, top);
    BitBtnCancel->move(w - BitBtnPreview->width() - v, top);
    RadioButton1->adjustSize();
    RadioButton2->adjustSize();
    RadioButton1->move(6, 2);
    RadioButton2->move(6, kPanelHeight / 2);
    LabelReason->setGeometry(8, kPanelHeight, w - 16, Panel1->height() - kPanelHeight - 4);
}

void TFPrint::BitBtnPreviewClick() {
    Call(false);
}

void TFPrint::BitBtnPrintClick() {
    Call(true);
}

void TFPrint::Call(bool print) {
    const TPrintEntry entry = print ? library_->Print() : library_->Preview();
    if (!entry) return;
    // The texts of the fields in the dialog's order, each with its key.
    std::vector<QString> texts;
    texts.reserve(Fields.size());
    std::vector<TPrintLabel> labels;
    labels.reserve(Fields.size());
    for (QLineEdit* field : Fields) {
        texts.push_back(field->text());
        labels.push_back({reinterpret_cast<const char16_t*>(texts.back().utf16()),
                          std::int32_t(texts.back().size()), std::int32_t(Tag(field) - 600)});
    }
    const QString pdf = pdfFile_;
    const TPrintJob job{std::int32_t(sizeof(TPrintJob)),
                        static_cast<QWidget*>(this),
                        reinterpret_cast<const char16_t*>(pdf.utf16()),
                        std::int32_t(pdf.size()),
                        &TFPrint::Finished,
                        this};
    entry(Paper(), blocks_.data(), std::int32_t(blocks_.size()), labels.data(), std::int32_t(labels.size()),
          &job);
}

void TFPrint::Finished(void* context, std::int32_t outcome, std::int32_t pages) {
    auto* form = static_cast<TFPrint*>(context);
    form->ShowOutcome(outcome);
    emit form->RunFinished(outcome, pages);
}

void TFPrint::ShowOutcome(int outcome) {
    switch (outcome) {
    case NoPrinter:
        OpenMessage(this, TBoxKind::Warning, Text(8353));
        break;
    case PrintCancelled:
        OpenMessage(this, TBoxKind::Information, Text(8354));
        break;
    case PrintFailed:
        OpenMessage(this, TBoxKind::Error, Text(8355) + u'\n' + pdfFile_);
        break;
    default:
        break;
    }
}

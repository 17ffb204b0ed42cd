#include "shell/about_form.h"

#include "nls/form_translator.h"
#include "platform/tag.h"
#include "shell/tool_icons.h"
#include "shell/version.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFAbout* FAbout = nullptr;

QString ModelDisplayName(const QString& code) {
    if (code == u"TAVO") return QStringLiteral("K7 TORVA Tavo");
    if (code == u"RUNE") return QStringLiteral("K7 TORVA RUNE");
    if (code == u"PELLAS") return QStringLiteral("Pellas Vox");
    return QString();
}

TFAbout::TFAbout(QWidget* parent) : QDialog(parent) {
    FAbout = this;
    setObjectName(QStringLiteral("FAbout"));
    SetTag(this, 1000);
    setWindowTitle(QStringLiteral("About"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(18, 14, 18, 14);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Logo(0, QSize(200, 48)));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(Logo(1, QSize(200, 48)));
    Image2->hide();
    v->addWidget(Image1, 0, Qt::AlignHCenter);
    v->addWidget(Image2, 0, Qt::AlignHCenter);
    LabelName = new QLabel(QStringLiteral("K7 PBX Lindar"), this);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    QFont big = LabelName->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    LabelName->setFont(big);
    v->addWidget(LabelName, 0, Qt::AlignHCenter);
    Version = new QLabel(ProgramVersionText(), this);
    Version->setObjectName(QStringLiteral("Version"));
    v->addWidget(Version, 0, Qt::AlignHCenter);
    LabelFor = new QLabel(this);
    LabelFor->setObjectName(QStringLiteral("LabelFor"));
    v->addWidget(LabelFor, 0, Qt::AlignHCenter);
    LabelCopyright = new QLabel(QStringLiteral("\u00A9 K7 Varnostel a.s."), this);
    LabelCopyright->setObjectName(QStringLiteral("LabelCopyright"));
    LabelCopyright->setCursor(Qt::PointingHandCursor);
    LabelCopyright->installEventFilter(this);
    v->addWidget(LabelCopyright, 0, Qt::AlignHCenter);
    LabelInfo = new QLabel(this);
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    v->addWidget(LabelInfo, 0, Qt::AlignHCenter);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtnOK"));
    SetTag(ok, 1001);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    v->addSpacing(6);
    v->addWidget(ok, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

TFAbout::~TFAbout() {
    if (FAbout == this) FAbout = nullptr;
}

void TFAbout::SetModel(const QString& code, const QString& forText) {
    const QString name = ModelDisplayName(code);
    LabelFor->setText(name.isEmpty() ? QString() : forText + name);
    const bool pellas = code == u"PELLAS";
    Image1->setVisible(!pellas);
    Image2->setVisible(pellas);
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabelCopyright && event->type() == QEvent::MouseButtonPress)
        LabelInfo->setText(QStringLiteral(__DATE__ "," __TIME__));
    return QDialog::eventFilter(watched, event);
}

void TFAbout::showEvent(QShowEvent* event) {
    // Translated each time it is shown, in the language of that moment.
    TranslateForm(this, true);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    QDialog::showEvent(event);
}

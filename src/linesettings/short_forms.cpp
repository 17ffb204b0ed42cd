#include "linesettings/short_forms.h"

#include "linesettings/per_set_form.h"
#include "nls/form_translator.h"
#include "nls/nls.h"
#include "platform/tag.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFPer* FPer = nullptr;
TFShorts* FShorts = nullptr;

namespace {

struct TGridShape {
    int columns, rows;
};

TGridShape Shape(TShortKind kind) {
    return kind == TShortKind::Personal ? TGridShape{2, 14} : TGridShape{5, 10};
}

// A caption shows "&" as it is, not as a mnemonic.
QString Caption(const QString& text) {
    QString c = text;
    return c.replace(u'&', QStringLiteral("&&"));
}

} // namespace

TShortGrid::TShortGrid(TShortTables& tables, TShortKind kind, QWidget* parent)
    : QWidget(parent, Qt::Window), tables_(tables), kind_(kind) {
    const bool personal = kind == TShortKind::Personal;
    setObjectName(personal ? QStringLiteral("FPer") : QStringLiteral("FShorts"));
    setWindowTitle(personal ? QStringLiteral("Personals") : QStringLiteral("Shorts"));
    SetTag(this, personal ? 8500 : 8800);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const TGridShape shape = Shape(kind);
    const int perPage = shape.columns * shape.rows;
    const int count = ShortNumbers::Count(kind);
    buttons_.reserve(count);
    for (int page = 0; page * perPage < count; ++page) {
        auto* sheet = new QWidget(PageControl1);
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(page + 1));
        auto* grid = new QGridLayout(sheet);
        grid->setSpacing(2);
        grid->setContentsMargins(4, 4, 4, 4);
        for (int i = 0; i < perPage && page * perPage + i < count; ++i) {
            const int pos = page * perPage + i;
            auto* b = new QPushButton(sheet);
            b->setObjectName(QStringLiteral("BitBtn%1").arg(pos));
            b->setMinimumWidth(personal ? 150 : 110);
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QPushButton::clicked, this, [this, pos] { tables_.Dial(kind_, pos); });
            connect(b, &QPushButton::customContextMenuRequested, this, [this, pos] { EditEntry(pos); });
            // Down the columns, as the tab order goes.
            grid->addWidget(b, i % shape.rows, i / shape.rows);
            buttons_.append(b);
        }
        PageControl1->addTab(
            sheet,
            QStringLiteral("%1-%2").arg(page * perPage + 1).arg(std::min(count, (page + 1) * perPage)));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(PageControl1);
    for (int pos = 0; pos < count; ++pos)
        ShowEntry(pos);
    connect(&tables_, &TShortTables::entriesChanged, this, &TShortGrid::ShowEntries);
    TranslateForm(this, true);
    if (TNLS* nls = TNLS::Instance())
        connect(nls, &TNLS::LanguageApplied, this, [this] { TranslateForm(this, true); });
}

void TShortGrid::ShowEntries(TShortKind kind, const QList<int>& positions) {
    if (kind != kind_) return;
    for (const int pos : positions)
        ShowEntry(pos);
}

void TShortGrid::ShowEntry(int pos) {
    QPushButton* b = buttons_.value(pos);
    if (!b) return;
    const TShortEntry& e = tables_.Entry(kind_, pos);
    b->setText(Caption(e.Name()));
    b->setToolTip(e.Text + QStringLiteral(" : ") + e.Number);
    b->setEnabled(e.Enabled);
}

void TShortGrid::EditEntry(int pos) {
    if (!buttons_.value(pos) || findChild<TFPerSet*>()) return;
    auto* dialog = new TFPerSet(this, TShortEditor(kind_, tables_.Entry(kind_, pos), tables_.Pbx()));
    connect(dialog, &TFPerSet::Stored, this, [this, pos](const TShortEntry& entry) {
        tables_.Store(kind_, pos, entry);
        ShowEntry(pos);
    });
    dialog->open();
}

void TShortGrid::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    emit visibilityChanged(true);
}

void TShortGrid::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    emit visibilityChanged(false);
}

TFPer::TFPer(TShortTables& tables, QWidget* parent) : TShortGrid(tables, TShortKind::Personal, parent) {
    FPer = this;
}

TFPer::~TFPer() {
    if (FPer == this) FPer = nullptr;
}

TFShorts::TFShorts(TShortTables& tables, QWidget* parent) : TShortGrid(tables, TShortKind::Common, parent) {
    FShorts = this;
}

TFShorts::~TFShorts() {
    if (FShorts == this) FShorts = nullptr;
}

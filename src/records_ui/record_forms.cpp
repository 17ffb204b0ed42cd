#include "records_ui/record_forms.h"

#include "nls/form_translator.h"
#include "nls/nls.h"
#include "platform/ini_file.h"
#include "platform/tag.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TFHist* FHist = nullptr;
TFAcc* FAcc = nullptr;
TFLog* FLog = nullptr;

namespace {

// Rows whose record is still on its way are shaded, never shown with
// another row's text.
class TRecordDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.data(TRecordList::StateRole).toInt() == TRecordList::Waiting) {
            painter->fillRect(option.rect, option.palette.alternateBase());
            painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
            if (index.column() == 0)
                painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                  QStringLiteral("\u2026"));
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }
};

} // namespace

TFRecords::TFRecords(TRecordWindow& rules, QWidget* parent) : QWidget(parent, Qt::Window), rules_(rules) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    bar_ = new QHBoxLayout;
    bar_->setContentsMargins(2, 2, 2, 2);
    bar_->setSpacing(1);
    root->addLayout(bar_);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setModel(&rules.List());
    StringGrid1->setItemDelegate(new TRecordDelegate(StringGrid1));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setWordWrap(false);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 4);
    QHeaderView* header = StringGrid1->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    root->addWidget(StringGrid1);

    TRecordList& list = rules.List();
    // The settings keep widths in pixels of the designer's small font, in
    // which the Time column's 50 pixels just hold a time; the grid's font
    // and cell margins may be wider.
    scale_ =
        qMax(1.0, (StringGrid1->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 12) / 50.0);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int size) { rules_.SetWidth(column, qRound(size / scale_)); });
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { rules_.HeaderClicked(column); });
    connect(&rules, &TRecordWindow::columnsChanged, this, &TFRecords::ApplyColumns);
    connect(StringGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, &TFRecords::ScheduleShownRows);
    connect(&list, &QAbstractItemModel::modelReset, this, &TFRecords::ScheduleShownRows);
    connect(&list, &QAbstractItemModel::rowsInserted, this, &TFRecords::ScheduleShownRows);
    connect(&list, &TRecordList::currentRowChanged, this, &TFRecords::FollowCurrent);
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) rules_.List().SetCurrentRow(current.row());
            });
    connect(StringGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) {
        emit rowClicked(index.row());
        const QString number = rules_.SelectedNumber();
        if (!number.isEmpty()) emit phoneBookRequested(number, false);
    });
    connect(StringGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
        const QString number = rules_.SelectedNumber();
        if (!number.isEmpty()) emit phoneBookRequested(number, true);
    });
    StringGrid1->viewport()->installEventFilter(this);
    StringGrid1->installEventFilter(this);
    ApplyColumns();
}

QToolButton* TFRecords::Button(const char* name, int tag, const QString& glyph, const char* hint,
                               bool checkable) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    if (tag) SetTag(b, tag);
    b->setText(glyph);
    b->setToolTip(QLatin1String(hint));
    b->setAutoRaise(true);
    b->setCheckable(checkable);
    b->setMinimumWidth(26);
    bar_->addWidget(b);
    return b;
}

void TFRecords::Group(std::initializer_list<QToolButton*> buttons, std::function<void(int down)> chosen) {
    const QList<QToolButton*> group(buttons);
    for (int i = 0; i < group.size(); ++i) {
        connect(group[i], &QToolButton::clicked, this, [group, i, chosen](bool down) {
            for (int j = 0; j < group.size(); ++j)
                if (j != i) group[j]->setChecked(false);
            chosen(down ? i : -1);
        });
    }
}

void TFRecords::AddDateButtons() {
    SpeedButtonDay = Button("SpeedButtonDay", 501, QStringLiteral("1"), "Today", true);
    SpeedButtonWeek = Button("SpeedButtonWeek", 502, QStringLiteral("7"), "Last week", true);
    SpeedButtonMonth = Button("SpeedButtonMonth", 503, QStringLiteral("30"), "Last month", true);
    const TDateRange d = rules_.Dates();
    SpeedButtonDay->setChecked(d == TDateRange::Day);
    SpeedButtonWeek->setChecked(d == TDateRange::Week);
    SpeedButtonMonth->setChecked(d == TDateRange::Month);
    Group({SpeedButtonDay, SpeedButtonWeek, SpeedButtonMonth}, [this](int down) {
        static constexpr TDateRange kRanges[] = {TDateRange::Day, TDateRange::Week, TDateRange::Month};
        rules_.SetDates(down < 0 ? TDateRange::All : kRanges[down]);
    });
}

void TFRecords::AddOwnLineButton(int tag) {
    SpeedButtonMy = Button("SpeedButtonMy", tag, QStringLiteral("\u2302"), "Own line only", true);
    SpeedButtonMy->setChecked(rules_.OwnLineOnly());
    SpeedButtonMy->setVisible(rules_.OwnLineButtonShown());
    connect(SpeedButtonMy, &QToolButton::clicked, this, [this](bool down) { rules_.SetOwnLineOnly(down); });
}

void TFRecords::AddDialButton() {
    SpeedButtonDialFirm = Button("SpeedButtonDialFirm", 500, QStringLiteral("\u260E"), "Dial back", false);
    SpeedButtonDialFirm->setEnabled(rules_.CommandRight());
    connect(SpeedButtonDialFirm, &QToolButton::clicked, this, &TFRecords::Dial);
}

void TFRecords::Dial() {
    const QString number = rules_.SelectedNumber();
    if (rules_.CommandRight() && !number.isEmpty()) emit dialRequested(number, rules_.SelectedKind());
}

void TFRecords::Finish(const char* name, int tag, const char* caption, QSize size) {
    bar_->addStretch(1);
    setObjectName(QLatin1String(name));
    SetTag(this, tag);
    setWindowTitle(QLatin1String(caption));
    resize(size);
    Translate();
}

void TFRecords::ApplyColumns() {
    const QList<TColumnDef>& columns = rules_.Columns();
    QHeaderView* header = StringGrid1->horizontalHeader();
    for (int i = 0; i < columns.size(); ++i) {
        const QSignalBlocker quiet(header);
        header->resizeSection(i, qRound(columns[i].Width * scale_));
    }
    ScheduleShownRows();
}

void TFRecords::Translate() {
    TranslateForm(this, true);
    TNLS* nls = TNLS::Instance();
    if (!nls) return;
    // The column titles by their text numbers; a title the file lacks stays.
    nls->OpenFile();
    const QList<TColumnDef> columns = rules_.Columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].Tag() != 0)
            rules_.SetCaption(i,
                              nls->ReadString(QStringLiteral("Common"), columns[i].Id, columns[i].Caption));
    nls->CloseFile();
}

void TFRecords::WriteSettings(TIniFile& ini) const {
    const QHeaderView* header = StringGrid1->horizontalHeader();
    QList<int> order;
    for (int v = 0; v < header->count(); ++v)
        order << header->logicalIndex(v);
    rules_.WriteSettings(ini, order);
}

std::pair<int, int> TFRecords::ShownRows() const {
    const int rows = rules_.List().rowCount();
    if (rows == 0) return {-1, -1};
    const int first = StringGrid1->rowAt(0);
    if (first < 0) return {-1, -1};
    int last = StringGrid1->rowAt(StringGrid1->viewport()->height() - 1);
    if (last < 0) last = rows - 1;
    return {first, last};
}

void TFRecords::ScheduleShownRows() {
    // Once the view has laid out what changed.
    if (std::exchange(reportPending_, true)) return;
    QTimer::singleShot(0, this, [this] {
        reportPending_ = false;
        ReportShownRows();
    });
}

void TFRecords::ReportShownRows() {
    if (!isVisible()) return;
    const auto [first, last] = ShownRows();
    rules_.List().ShowRows(first, last);
}

void TFRecords::FollowCurrent(int row) {
    const QModelIndex index = rules_.List().index(row, 0);
    if (!index.isValid()) return;
    StringGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    StringGrid1->scrollTo(index);
}

void TFRecords::keyPressEvent(QKeyEvent* event) {
    if (FaceKeys && FaceKeys(event)) return;
    QWidget::keyPressEvent(event);
}

bool TFRecords::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1->viewport() && event->type() == QEvent::Resize) ScheduleShownRows();
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress && FaceKeys) {
        // The grid keeps its moving keys; the rest go to the face.
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            return FaceKeys(key);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFRecords::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!std::exchange(shownOnce_, true)) {
        // The first show: the last rows fill the view, the last one selected.
        const int rows = rules_.List().rowCount();
        const int rowHeight = StringGrid1->verticalHeader()->defaultSectionSize();
        const int fit = rowHeight > 0 ? StringGrid1->viewport()->height() / rowHeight : rows;
        StringGrid1->verticalScrollBar()->setValue(TRecordWindow::FirstShowTopRow(rows, fit));
        if (rows > 0) {
            rules_.List().SetCurrentRow(rows - 1);
            FollowCurrent(rows - 1);
        }
    }
    ScheduleShownRows();
}

TFHist::TFHist(TRecordWindow& rules, QWidget* parent) : TFRecords(rules, parent) {
    FHist = this;
    SpeedButtonOut = Button("SpeedButtonOut", 504, QStringLiteral("\u2197"), "Outgoing calls", true);
    SpeedButtonIn = Button("SpeedButtonIn", 505, QStringLiteral("\u2199"), "Incoming calls", true);
    SpeedButtonInn =
        Button("SpeedButtonInn", 506, QStringLiteral("\u21AF"), "Unanswered incoming calls", true);
    SpeedButtonOut->setChecked(rules.Direction() == TDirection::Out);
    SpeedButtonIn->setChecked(rules.Direction() == TDirection::In);
    Group({SpeedButtonOut, SpeedButtonIn, SpeedButtonInn}, [this](int down) {
        static constexpr TDirection kWays[] = {TDirection::Out, TDirection::In, TDirection::Inn};
        Rules().SetDirection(down < 0 ? TDirection::All : kWays[down]);
    });
    bar_->addSpacing(6);
    AddOwnLineButton(8713);
    AddDateButtons();
    bar_->addSpacing(6);
    AddDialButton();
    SpeedButtonHangRepre = Button("SpeedButtonHangRepre", 1005, QStringLiteral("\u2706"), "Speaker", false);
    connect(SpeedButtonHangRepre, &QToolButton::clicked, this, &TFHist::speakerRequested);
    bar_->addSpacing(6);
    SpeedButtonSet = Button("SpeedButtonSet", 8712, QStringLiteral("\u266B"), "Recordings", false);
    connect(SpeedButtonSet, &QToolButton::clicked, this, &TFHist::recordingsSettingsRequested);
    RecordingsArea = new QWidget(this);
    RecordingsArea->setObjectName(QStringLiteral("RecordingsArea"));
    bar_->addWidget(RecordingsArea);
    RecordingsArea->setVisible(rules.Settings().Wav);
    Finish("FHist", 8710, "History", {900, 300});
}

TFHist::~TFHist() {
    if (FHist == this) FHist = nullptr;
}

void TFHist::SetRecordings(bool on) {
    Rules().SetRecordings(on);
    RecordingsArea->setVisible(on);
}

TFAcc::TFAcc(TRecordWindow& rules, QWidget* parent) : TFRecords(rules, parent) {
    FAcc = this;
    AddOwnLineButton(510);
    AddDateButtons();
    bar_->addSpacing(6);
    AddDialButton();
    Finish("FAcc", 30100, "Account", {700, 260});
}

TFAcc::~TFAcc() {
    if (FAcc == this) FAcc = nullptr;
}

TFLog::TFLog(TRecordWindow& rules, QWidget* parent) : TFRecords(rules, parent) {
    FLog = this;
    AddDateButtons();
    // The log's date buttons carry no text numbers of their own.
    for (QToolButton* b : {SpeedButtonDay, SpeedButtonWeek, SpeedButtonMonth})
        SetTag(b, 0);
    Finish("FLog", 8711, "Log", {600, 260});
}

TFLog::~TFLog() {
    if (FLog == this) FLog = nullptr;
}

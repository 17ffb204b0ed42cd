#include "phonebook_ui/dbf_form.h"

#include "common/message_box.h"
#include "common/texts.h"
#include "nls/form_translator.h"
#include "nls/nls.h"
#include "phonebook/text_transfer.h"
#include "phonebook_ui/dbf_dialogs.h"
#include "phonebook_ui/dbf_grid.h"
#include "phonebook_ui/dbf_table_model.h"
#include "phonebook_ui/phone_book_browser.h"
#include "platform/ini_file.h"
#include "platform/tag.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

TFDbf* FDbf = nullptr;

namespace {
using TId = TPhoneBook::TTableId;

QToolButton* Speed(QWidget* parent, QLayout* layout, const char* name, int tag, const QString& glyph,
                   const char* hint, bool checkable = false) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    SetTag(b, tag);
    b->setText(glyph);
    b->setToolTip(QLatin1String(hint));
    b->setAutoRaise(true);
    b->setCheckable(checkable);
    b->setMinimumWidth(26);
    layout->addWidget(b);
    return b;
}

QLabel* Caption(QWidget* parent, QLayout* layout, const char* name, int tag, const char* text) {
    auto* l = new QLabel(QLatin1String(text), parent);
    l->setObjectName(QLatin1String(name));
    SetTag(l, tag);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    layout->addWidget(l);
    return l;
}

QHBoxLayout* Bar(QWidget* parent, QVBoxLayout* band) {
    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    band->addLayout(bar);
    (void)parent;
    return bar;
}

QWidget* Band(QWidget* parent, QVBoxLayout** layout) {
    auto* w = new QWidget(parent);
    *layout = new QVBoxLayout(w);
    (*layout)->setContentsMargins(2, 2, 2, 2);
    (*layout)->setSpacing(2);
    return w;
}

bool IsTextEditor(const QWidget* w) {
    if (!w) return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
        qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}

bool IsNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// Dial, transfer, conference and hang up of a band: SpeedButtonDial<band> ...
void CallButtons(QWidget* parent, QLayout* bar, const char* band,
                 std::initializer_list<QToolButton**> buttons) {
    static const char* const kNames[] = {"SpeedButtonDial", "SpeedButtonTrans", "SpeedButtonConf",
                                         "SpeedButtonHang"};
    static const char* const kHints[] = {"Dial", "Transfer", "Conference", "Hang up"};
    static const char16_t* const kGlyphs[] = {u"\u260E", u"\u21B7", u"\u2295", u"\u2716"};
    int i = 0;
    for (QToolButton** b : buttons) {
        const QByteArray name = QByteArray(kNames[i]) + band;
        *b = Speed(parent, bar, name.constData(), 8280 + i, QString::fromUtf16(kGlyphs[i]), kHints[i]);
        ++i;
    }
}

const QString kGlyphFind = QStringLiteral("\u2315");
const QString kGlyphNext = QStringLiteral("\u00BB");
} // namespace

TFDbf::TFDbf(TPhoneBookBrowser& browser, const QString& cfgsFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(browser), cfgs_(cfgsFolder) {
    FDbf = this;
    setObjectName(QStringLiteral("FDbf"));
    SetTag(this, 8200);
    setWindowTitle(QStringLiteral("Phone book"));
    resize(980, 700);
    Build();
    Connect();
    Retranslate(false);
    ShowViews();
}

TFDbf::~TFDbf() {
    if (FDbf == this) FDbf = nullptr;
}

void TFDbf::Build() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MainMenu1"));
    MenuData = MenuBar->addMenu(QStringLiteral("Data"));
    MenuData->setObjectName(QStringLiteral("MenuData"));
    SetTag(MenuData->menuAction(), 8230);
    auto item = [this](const char* name, int tag, const char* text, const QKeySequence& key = {}) {
        QAction* a = MenuData->addAction(QLatin1String(text));
        a->setObjectName(QLatin1String(name));
        SetTag(a, tag);
        a->setShortcut(key);
        return a;
    };
    MenuReindex = item("MenuReindex", 8231, "Reindex");
    MenuData->addSeparator();
    MenuExport = item("MenuExport", 8232, "Export");
    MenuImport = item("MenuImport", 8233, "Import");
    MenuData->addSeparator();
    MenuFind = item("MenuFind", 8234, "Find", QKeySequence(Qt::CTRL | Qt::Key_F));
    MenuFindNext = item("MenuFindNext", 8235, "Find next", QKeySequence(Qt::Key_F3));
    root->setMenuBar(MenuBar);

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter1"));
    Splitter->setChildrenCollapsible(false);
    root->addWidget(Splitter);
    TPhoneBookBrowser& b = browser_;

    // Firms
    QVBoxLayout* firmBand = nullptr;
    QWidget* firms = Band(Splitter, &firmBand);
    firms->setObjectName(QStringLiteral("PanelFirm"));
    QHBoxLayout* bar = Bar(firms, firmBand);
    LabelFirm = Caption(firms, bar, "LabelFirm", 8201, "Companies");
    DBNavigatorFirm = new TDbfNavigator("DBNavigatorFirm", 8290, firms);
    bar->addWidget(DBNavigatorFirm);
    CallButtons(firms, bar, "Firm",
                {&SpeedButtonDialFirm, &SpeedButtonTransFirm, &SpeedButtonConfFirm, &SpeedButtonHangFirm});
    SpeedButtonFindFirm = Speed(firms, bar, "SpeedButtonFindFirm", 8284, kGlyphFind, "Find");
    SpeedButtonNextFirm = Speed(firms, bar, "SpeedButtonNextFirm", 8285, kGlyphNext, "Find next");
    bar->addStretch();
    DBGridFirm = new TDBGridEx(b.Model(TId::TableFirms), "DBGridFirm", firms);
    firmBand->addWidget(DBGridFirm);

    // Representatives
    QVBoxLayout* repreBand = nullptr;
    QWidget* repres = Band(Splitter, &repreBand);
    repres->setObjectName(QStringLiteral("PanelRepre"));
    bar = Bar(repres, repreBand);
    LabelRepre = Caption(repres, bar, "LabelRepre", 8202, "Representants");
    DBNavigatorRepre = new TDbfNavigator("DBNavigatorRepre", 8290, repres);
    bar->addWidget(DBNavigatorRepre);
    CallButtons(
        repres, bar, "Repre",
        {&SpeedButtonDialRepre, &SpeedButtonTransRepre, &SpeedButtonConfRepre, &SpeedButtonHangRepre});
    SpeedButtonLockRepre =
        Speed(repres, bar, "SpeedButtonLockRepre", 8286, QStringLiteral("\u2691"), "Firm only", true);
    SpeedButtonLockRepre->setChecked(true);
    SpeedButtonFindRepre = Speed(repres, bar, "SpeedButtonFindRepre", 8284, kGlyphFind, "Find");
    SpeedButtonNextRepre = Speed(repres, bar, "SpeedButtonNextRepre", 8285, kGlyphNext, "Find next");
    bar->addStretch();
    DBGridRepre = new TDBGridEx(b.Model(TId::TableRepres), "DBGridRepre", repres);
    repreBand->addWidget(DBGridRepre);

    // Contacts, numbers, notes
    PageControl1 = new QTabWidget(Splitter);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QVBoxLayout* page = nullptr;
    TabContact = Band(PageControl1, &page);
    TabContact->setObjectName(QStringLiteral("TabContact"));
    SetTag(TabContact, 8203);
    bar = Bar(TabContact, page);
    DBNavigatorContact = new TDbfNavigator("DBNavigatorContact", 8290, TabContact);
    bar->addWidget(DBNavigatorContact);
    SpeedButtonCheck = Speed(TabContact, bar, "SpeedButtonCheck", 8287, QStringLiteral("\u2713"), "Settled");
    bar->addStretch();
    SplitterContact = new QSplitter(Qt::Horizontal, TabContact);
    SplitterContact->setObjectName(QStringLiteral("Splitter3"));
    DBGridContact = new TDBGridEx(b.Model(TId::TableContacts), "DBGridContact", SplitterContact);
    DBMemoContact = new QPlainTextEdit(SplitterContact);
    DBMemoContact->setObjectName(QStringLiteral("DBMemoContact"));
    DBMemoContact->setReadOnly(true);
    page->addWidget(SplitterContact);
    PageControl1->addTab(TabContact, QStringLiteral("Contacts"));

    TabNum = Band(PageControl1, &page);
    TabNum->setObjectName(QStringLiteral("TabNum"));
    SetTag(TabNum, 8204);
    bar = Bar(TabNum, page);
    DBNavigatorNum = new TDbfNavigator("DBNavigatorNum", 8290, TabNum);
    bar->addWidget(DBNavigatorNum);
    CallButtons(TabNum, bar, "Num",
                {&SpeedButtonDialNum, &SpeedButtonTransNum, &SpeedButtonConfNum, &SpeedButtonHangNum});
    bar->addStretch();
    DBGridNum = new TDBGridEx(b.Model(TId::TableNums), "DBGridNum", TabNum);
    page->addWidget(DBGridNum);
    PageControl1->addTab(TabNum, QStringLiteral("Numbers"));

    TabSheetNote = Band(PageControl1, &page);
    TabSheetNote->setObjectName(QStringLiteral("TabSheetNote"));
    SetTag(TabSheetNote, 8205);
    auto* labels = new QHBoxLayout;
    page->addLayout(labels);
    LabelNoteFirm = new QLabel(QStringLiteral("Company"), TabSheetNote);
    LabelNoteFirm->setObjectName(QStringLiteral("LabelNoteFirm"));
    SetTag(LabelNoteFirm, 8206);
    LabelNoteRepre = new QLabel(QStringLiteral("Representant"), TabSheetNote);
    LabelNoteRepre->setObjectName(QStringLiteral("LabelNoteRepre"));
    SetTag(LabelNoteRepre, 8207);
    labels->addWidget(LabelNoteFirm);
    labels->addWidget(LabelNoteRepre);
    SplitterNote = new QSplitter(Qt::Horizontal, TabSheetNote);
    SplitterNote->setObjectName(QStringLiteral("SplitterNote"));
    DBMemoFirm = new QPlainTextEdit(SplitterNote);
    DBMemoFirm->setObjectName(QStringLiteral("DBMemoFirm"));
    DBMemoRepre = new QPlainTextEdit(SplitterNote);
    DBMemoRepre->setObjectName(QStringLiteral("DBMemoRepre"));
    page->addWidget(SplitterNote);
    PageControl1->addTab(TabSheetNote, QStringLiteral("Notes"));
    // The splitters hold the bands as panels do: translated with what is in them.
    for (QSplitter* splitter : {Splitter, SplitterContact, SplitterNote})
        splitter->setProperty("VclClass", QByteArrayLiteral("TPanel"));

    for (QWidget* w :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(DBGridFirm), static_cast<QWidget*>(DBGridRepre),
          static_cast<QWidget*>(DBGridContact), static_cast<QWidget*>(DBGridNum)})
        w->installEventFilter(this);
    for (QPlainTextEdit* memo : {DBMemoFirm, DBMemoRepre})
        memo->installEventFilter(this);
}

void TFDbf::Connect() {
    TPhoneBookBrowser& b = browser_;
    connect(&b, &TPhoneBookBrowser::ViewsChanged, this, &TFDbf::ShowViews);
    connect(&b, &TPhoneBookBrowser::SelectionChanged, this, &TFDbf::ShowViews);
    connect(&b, &TPhoneBookBrowser::ButtonsChanged, this, &TFDbf::RefreshButtons);
    connect(&b, &TPhoneBookBrowser::Found, this, &TFDbf::FindDone);
    connect(&b, &TPhoneBookBrowser::ReindexFinished, this, [this](bool ok) {
        Splitter->setEnabled(true);
        if (!ok) Tell(Text(8204));
    });
    const std::pair<TDBGridEx*, TId> grids[] = {{DBGridFirm, TId::TableFirms},
                                                {DBGridRepre, TId::TableRepres},
                                                {DBGridContact, TId::TableContacts},
                                                {DBGridNum, TId::TableNums}};
    for (const auto& [grid, table] : grids) {
        const TId t = table;
        connect(grid, &TDBGridEx::Moved, this, [this, t](int row) { browser_.MoveTo(t, row); });
        connect(grid, &TDBGridEx::DoubleClicked, this, [this, t] { GridDoubleClicked(t); });
        connect(grid, &TDBGridEx::TitleClicked, this,
                [this, grid](int column) { browser_.SortBy(grid->Model(), column); });
        connect(grid, &TDBGridEx::DeleteConfirmed, this, [this, t] {
            QString error;
            if (!browser_.DeleteCurrent(t, &error) && !error.isEmpty()) Tell(error);
        });
    }
    connect(DBGridFirm, &TDBGridEx::Clicked, this, [this](int row) { browser_.FirmClicked(row); });
    connect(DBGridRepre, &TDBGridEx::Clicked, this, [this](int row) { browser_.RepreClicked(row); });
    const std::pair<TDbfNavigator*, TId> navigators[] = {{DBNavigatorFirm, TId::TableFirms},
                                                         {DBNavigatorRepre, TId::TableRepres},
                                                         {DBNavigatorContact, TId::TableContacts},
                                                         {DBNavigatorNum, TId::TableNums}};
    for (const auto& [nav, table] : navigators) {
        const TId t = table;
        connect(nav, &TDbfNavigator::Clicked, this,
                [this, t](int button) { NavigatorAction(t, button, this); });
    }
    for (QToolButton* d : {SpeedButtonDialFirm, SpeedButtonDialRepre, SpeedButtonDialNum})
        connect(d, &QToolButton::clicked, this, &TFDbf::Dial);
    for (QToolButton* d : {SpeedButtonTransFirm, SpeedButtonTransRepre, SpeedButtonTransNum})
        connect(d, &QToolButton::clicked, this, &TFDbf::Transfer);
    for (QToolButton* d : {SpeedButtonConfFirm, SpeedButtonConfRepre, SpeedButtonConfNum})
        connect(d, &QToolButton::clicked, this, &TFDbf::Conference);
    for (QToolButton* d : {SpeedButtonHangFirm, SpeedButtonHangRepre, SpeedButtonHangNum})
        connect(d, &QToolButton::clicked, this, &TFDbf::HangUp);
    connect(SpeedButtonFindFirm, &QToolButton::clicked, this, [this] { Find(true); });
    connect(SpeedButtonNextFirm, &QToolButton::clicked, this, [this] { FindNext(true); });
    connect(SpeedButtonFindRepre, &QToolButton::clicked, this, [this] { Find(false); });
    connect(SpeedButtonNextRepre, &QToolButton::clicked, this, [this] { FindNext(false); });
    connect(SpeedButtonLockRepre, &QToolButton::clicked, this, [this](bool down) {
        browser_.SetRepreLocked(down);
        if (!down) DBGridRepre->setFocus();
    });
    connect(SpeedButtonCheck, &QToolButton::clicked, this, [this] { browser_.ToggleChecked(); });
    connect(MenuReindex, &QAction::triggered, this, [this] {
        Splitter->setEnabled(false);
        browser_.StartReindex();
    });
    connect(MenuExport, &QAction::triggered, this, &TFDbf::Export);
    connect(MenuImport, &QAction::triggered, this, &TFDbf::Import);
    connect(MenuFind, &QAction::triggered, this, [this] { Find(browser_.FirmMode); });
    connect(MenuFindNext, &QAction::triggered, this, [this] { FindNext(browser_.FirmMode); });
}

void TFDbf::ShowViews() {
    for (TDBGridEx* g : {DBGridFirm, DBGridRepre, DBGridContact, DBGridNum})
        g->ShowCurrent();
    SpeedButtonLockRepre->setChecked(browser_.RepreLocked);
    ShowMemos();
    RefreshButtons();
}

void TFDbf::ShowMemos() {
    TPhoneBook& book = browser_.Book();
    const bool open = browser_.Open() && !browser_.Reindexing();
    auto memo = [open](TDbfDataSet& ds) { return open && !ds.IsEmpty() ? ds.Text(u"MEMO") : QString(); };
    showingMemos_ = true;
    auto set = [](QPlainTextEdit* edit, const QString& text) {
        if (edit->toPlainText() != text) edit->setPlainText(text);
        edit->document()->setModified(false);
    };
    set(DBMemoContact, memo(book.Contacts()));
    set(DBMemoFirm, memo(book.Firms()));
    set(DBMemoRepre, memo(book.Repres()));
    showingMemos_ = false;
    const bool repre = browser_.RepreMemoShown;
    DBMemoRepre->setVisible(repre);
    LabelNoteRepre->setVisible(repre);
    DBMemoFirm->setEnabled(open && !book.Firms().IsEmpty());
}

void TFDbf::SaveMemo(QPlainTextEdit* memo) {
    if (showingMemos_ || !memo->document()->isModified() || !browser_.Open()) return;
    const TId table = memo == DBMemoFirm ? TId::TableFirms : TId::TableRepres;
    TDbfDataSet& ds = browser_.Book().DataSet(table);
    memo->document()->setModified(false);
    if (ds.IsEmpty() || !browser_.BeginEdit(table, false)) return;
    ds.SetValue(u"MEMO", memo->toPlainText());
    QString error;
    if (!browser_.EndEdit(table, true, &error) && !error.isEmpty()) Tell(error);
}

bool TFDbf::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusOut && (watched == DBMemoFirm || watched == DBMemoRepre)) {
        SaveMemo(static_cast<QPlainTextEdit*>(watched));
        return false;
    }
    if (e->type() != QEvent::KeyPress || !FaceKeys) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Text typed into a field stays there; so do the grids' own keys.
    if (IsTextEditor(QApplication::focusWidget()) || IsTextEditor(qobject_cast<QWidget*>(watched)))
        return false;
    if (IsNavigationKey(k->key()) || (k->modifiers() & Qt::ControlModifier)) return false;
    return FaceKeys(k);
}

void TFDbf::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    const int h = Splitter->height(), w = width();
    const int s1 = splitter1_ > 0 ? splitter1_ : h / 3;
    const int s2 = splitter2_ > s1 ? splitter2_ : 2 * h / 3;
    Splitter->setSizes({s1, qMax(40, s2 - s1 - Splitter->handleWidth()), qMax(40, h - s2)});
    const int s3 = splitter3_ > 0 ? splitter3_ : 2 * w / 3;
    SplitterContact->setSizes({s3, qMax(40, w - s3)});
    emit visibilityChanged();
}

void TFDbf::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    emit visibilityChanged();
}

QString TFDbf::GridCfg(const TDBGridEx* grid) const {
    if (grid == DBGridFirm) return cfgs_ + QStringLiteral("DbfFirm.cfg");
    if (grid == DBGridRepre) return cfgs_ + QStringLiteral("DbfRepre.cfg");
    if (grid == DBGridContact) return cfgs_ + QStringLiteral("DbfCont.cfg");
    return cfgs_ + QStringLiteral("DbfNum.cfg");
}

void TFDbf::ReadDbfSettings(const TIniFile& ini) {
    const QString s = QStringLiteral("Dbf");
    browser_.Find.caseSensitive = ini.ReadBool(s, QStringLiteral("CaseSensitive"), true);
    browser_.Find.onlyInName = ini.ReadBool(s, QStringLiteral("OnlyInName"), true);
    Home = ini.ReadString(s, QStringLiteral("Home"), QStringLiteral("Dbf"));
    browser_.StayedTicks = qMax(0, ini.ReadInteger(s, QStringLiteral("Stayed"), 1000)) / 100;
    splitter1_ = ini.ReadInteger(s, QStringLiteral("Splitter1"), -1);
    splitter2_ = ini.ReadInteger(s, QStringLiteral("Splitter2"), -1);
    splitter3_ = ini.ReadInteger(s, QStringLiteral("Splitter3"), -1);
    for (TDBGridEx* g : {DBGridFirm, DBGridNum, DBGridContact, DBGridRepre})
        g->LoadLayout(GridCfg(g));
}

void TFDbf::WriteDbfSettings(TIniFile& ini) const {
    const QString s = QStringLiteral("Dbf");
    ini.WriteBool(s, QStringLiteral("CaseSensitive"), browser_.Find.caseSensitive);
    ini.WriteBool(s, QStringLiteral("OnlyInName"), browser_.Find.onlyInName);
    ini.WriteString(s, QStringLiteral("Home"), Home);
    ini.WriteInteger(s, QStringLiteral("Stayed"), qMin(browser_.StayedTicks, 0x7FFFFFFF / 100) * 100);
    const QList<int> sizes = Splitter->sizes();
    if (isVisible() || splitter1_ > 0) {
        const int s1 = isVisible() ? sizes.value(0) : splitter1_;
        const int s2 = isVisible() ? sizes.value(0) + sizes.value(1) + Splitter->handleWidth() : splitter2_;
        ini.WriteInteger(s, QStringLiteral("Splitter1"), s1);
        ini.WriteInteger(s, QStringLiteral("Splitter2"), s2);
        ini.WriteInteger(s, QStringLiteral("Splitter3"),
                         isVisible() ? SplitterContact->sizes().value(0) : splitter3_);
    }
    for (TDBGridEx* g : {DBGridFirm, DBGridNum, DBGridContact, DBGridRepre})
        g->SaveLayout(GridCfg(g));
}

void TFDbf::Tell(const QString& text) {
    OpenMessage(this, TBoxKind::Information, text);
}

void TFDbf::RefreshButtons() {
    const bool right = browser_.CommandRight;
    const bool nav = browser_.NavigatorsEnabled() && !browser_.Reindexing();
    for (TDbfNavigator* n : {DBNavigatorRepre, DBNavigatorNum, DBNavigatorContact})
        n->setEnabled(nav);
    DBNavigatorFirm->setEnabled(browser_.Open() && !browser_.Reindexing());
    SpeedButtonCheck->setEnabled(nav);
    const QList<QToolButton*> six = {SpeedButtonDialFirm, SpeedButtonDialRepre, SpeedButtonDialNum,
                                     SpeedButtonHangFirm, SpeedButtonHangRepre, SpeedButtonHangNum};
    for (int i = 0; i < six.size(); ++i) {
        six[i]->setEnabled(right && (i >= 3 || browser_.DialEnabled));
        six[i]->setToolTip(TPhoneBookBrowser::HintForRight(baseHints_.value(i), right, Text(250)));
    }
    for (QToolButton* b : {SpeedButtonTransFirm, SpeedButtonTransRepre, SpeedButtonTransNum,
                           SpeedButtonConfFirm, SpeedButtonConfRepre, SpeedButtonConfNum})
        b->setEnabled(right);
}

void TFDbf::Retranslate(bool rebuildSortKeys) {
    if (TNLS* nls = TNLS::Instance()) {
        nls->OpenFile();
        TranslateForm(*nls, this, false);
        TranslateMenu(*nls, MenuBar->actions());
        nls->CloseFile();
    }
    baseHints_.clear();
    for (QToolButton* b : {SpeedButtonDialFirm, SpeedButtonDialRepre, SpeedButtonDialNum, SpeedButtonHangFirm,
                           SpeedButtonHangRepre, SpeedButtonHangNum}) {
        const QString hint = b->toolTip();
        baseHints_ << hint.left(hint.indexOf(u'\n') < 0 ? hint.size() : hint.indexOf(u'\n'));
    }
    DBGridFirm->DeleteQuestion = Text(8205);
    DBGridRepre->DeleteQuestion = Text(8206);
    DBGridContact->DeleteQuestion = DBGridNum->DeleteQuestion = Text(8201);
    if (rebuildSortKeys && browser_.Open()) {
        Splitter->setEnabled(false);
        browser_.StartReindex();
    }
    RefreshButtons();
}

void TFDbf::NavigatorAction(TPhoneBook::TTableId table, int button, QWidget* over) {
    TDbfDataSet& ds = browser_.Book().DataSet(table);
    if (!browser_.Open()) return;
    switch (button) {
    case TDbfNavigator::nbFirst:
    case TDbfNavigator::nbPrior:
    case TDbfNavigator::nbNext:
    case TDbfNavigator::nbLast: {
        if (ds.IsEmpty()) return;
        const int last = ds.RecordCount() - 1;
        const int row = button == TDbfNavigator::nbFirst   ? 0
                        : button == TDbfNavigator::nbLast  ? last
                        : button == TDbfNavigator::nbPrior ? qMax(0, ds.RecNo() - 1)
                                                           : qMin(last, ds.RecNo() + 1);
        browser_.MoveTo(table, row);
        if (table == TId::TableFirms) browser_.SelectFirm();
        if (table == TId::TableRepres) browser_.SelectRepre();
        ShowViews();
        return;
    }
    case TDbfNavigator::nbInsert:
    case TDbfNavigator::nbEdit:
        EditRecord(table, button == TDbfNavigator::nbInsert, over);
        return;
    case TDbfNavigator::nbDelete: {
        if (ds.IsEmpty()) return;
        const int question = table == TId::TableFirms ? 8205 : table == TId::TableRepres ? 8206 : 8201;
        ConfirmDelete(over, Text(question), [this, table] {
            QString error;
            if (!browser_.DeleteCurrent(table, &error) && !error.isEmpty()) Tell(error);
        });
        return;
    }
    default:
        return;
    }
}

void TFDbf::EditRecord(TPhoneBook::TTableId table, bool insert, QWidget* over,
                       std::function<void(bool)> done) {
    if (!over) over = this;
    TPhoneBook& book = browser_.Book();
    if (!browser_.BeginEdit(table, insert)) {
        if (done) done(false);
        return;
    }
    TDbfDialog* dialog = nullptr;
    std::function<void()> store;
    switch (table) {
    case TId::TableFirms: {
        auto* d = new TFDbfFirm(this, !insert);
        d->setParent(over, d->windowFlags());
        d->Fields.Load(book.Firms());
        store = [d, &book] { d->Fields.Store(book.Firms()); };
        dialog = d;
        break;
    }
    case TId::TableRepres: {
        auto* d = new TFDbfRepre(this, !insert, browser_.CurrentFirmName);
        d->setParent(over, d->windowFlags());
        d->Fields.Load(book.Repres());
        store = [d, &book] { d->Fields.Store(book.Repres()); };
        dialog = d;
        break;
    }
    case TId::TableNums: {
        auto* d = new TFDbfNum(over);
        d->Load(book.Nums());
        store = [d, &book] { d->Store(book.Nums()); };
        dialog = d;
        break;
    }
    default: {
        auto* d = new TFDbfContact(over);
        d->Fields.Load(book.Contacts());
        store = [d, &book] { d->Fields.Store(book.Contacts()); };
        dialog = d;
        break;
    }
    }
    connect(dialog, &QDialog::finished, this, [this, table, store, done](int result) {
        const bool ok = result == QDialog::Accepted;
        if (ok) store();
        QString error;
        const bool posted = browser_.EndEdit(table, ok, &error);
        if (ok && !posted) Tell(Text(8204) + QStringLiteral("\n\n") + error);
        if (posted && isVisible()) {
            TDBGridEx* grids[] = {DBGridFirm, DBGridRepre, DBGridContact, DBGridNum};
            grids[table]->setFocus();
        }
        RefreshButtons();
        if (done) done(posted);
    });
    dialog->open();
}

void TFDbf::GridDoubleClicked(TPhoneBook::TTableId table) {
    switch (table) {
    case TId::TableFirms:
        EditRecord(table, !browser_.SelectFirm(), this);
        return;
    case TId::TableRepres:
        EditRecord(table, !browser_.SelectRepre(), this);
        return;
    default:
        EditRecord(table, false, this);
        return;
    }
}

void TFDbf::Dial() {
    const QString number = browser_.CurrentDialNumber();
    if (!number.isEmpty()) emit DialRequested(number, browser_.CurrentKind());
}

void TFDbf::Transfer() {
    const QString number = browser_.CurrentDialNumber();
    if (!number.isEmpty()) emit TransferRequested(number, browser_.CurrentKind());
}

void TFDbf::Conference() {
    const QString number = browser_.CurrentDialNumber();
    if (!number.isEmpty()) emit ConferenceRequested(number);
}

void TFDbf::HangUp() {
    emit HangUpRequested();
}

void TFDbf::LocateNumber(const QString& number, bool createIfMissing, std::function<void(bool)> done) {
    auto finish = [done](bool ok) {
        if (done) done(ok);
    };
    if (number.isEmpty() || !browser_.Open()) return finish(false);
    if (browser_.LocateNumber(number)) {
        ShowPage(browser_.LocatedPage);
        return finish(true);
    }
    if (!createIfMissing) return finish(false);
    AssignNumber(number, [this, number, finish](bool ok) {
        if (ok && browser_.LocateNumber(number)) ShowPage(browser_.LocatedPage);
        finish(ok);
    });
}

void TFDbf::AssignNumber(const QString& number, std::function<void(bool)> done) {
    auto* fr = new TFDbfFR(this);
    connect(fr, &QDialog::finished, this, [this, fr, number, done](int result) {
        if (result != QDialog::Accepted || !browser_.BeginAssign(number, fr->RadioFirm->isChecked())) {
            done(false);
            return;
        }
        auto* d = new TFDbfNum(this);
        d->Load(browser_.Book().Nums());
        connect(d, &QDialog::finished, this, [this, d, done](int r) {
            const bool ok = r == QDialog::Accepted;
            if (ok) d->Store(browser_.Book().Nums());
            QString error;
            const bool posted = browser_.EndEdit(TId::TableNums, ok, &error);
            if (ok && !posted) Tell(Text(8204) + QStringLiteral("\n\n") + error);
            done(posted && !browser_.DialogCancelled);
        });
        d->open();
    });
    fr->open();
}

void TFDbf::ShowPage(int index) {
    if (index >= 0 && index <= 2) PageControl1->setCurrentIndex(index);
}

void TFDbf::Find(bool firms) {
    if (!browser_.Open() || findDialog_) return;
    TDbfDataSet& ds = firms ? browser_.Book().Firms() : browser_.Book().Repres();
    findStart_ = ds.Bookmark();
    auto* d = new TFDbfFind(this, firms);
    findDialog_ = d;
    d->Edit1->setText(browser_.Find.text);
    d->Edit1->selectAll();
    d->CheckBoxCase->setChecked(browser_.Find.caseSensitive);
    d->CheckBoxName->setChecked(browser_.Find.onlyInName);
    auto typed = [this, d, firms] {
        browser_.Find = {d->Edit1->text(), d->CheckBoxCase->isChecked(), d->CheckBoxName->isChecked()};
        quietFind_ = true;
        browser_.StartFind(firms, false);
    };
    connect(d->Edit1, &QLineEdit::textEdited, this, typed);
    connect(d->CheckBoxCase, &QCheckBox::toggled, this, typed);
    connect(d->CheckBoxName, &QCheckBox::toggled, this, typed);
    connect(d, &QDialog::finished, this, [this, d, firms](int result) {
        quietFind_ = false;
        if (result != QDialog::Accepted) {
            // Cancel: the cursor goes back to where the dialog found it.
            browser_.StopFind();
            TDbfDataSet& ds = firms ? browser_.Book().Firms() : browser_.Book().Repres();
            ds.GotoBookmark(findStart_);
            ShowViews();
            return;
        }
        browser_.Find = {d->Edit1->text(), d->CheckBoxCase->isChecked(), d->CheckBoxName->isChecked()};
        browser_.StartFind(firms, false);
    });
    d->open();
}

void TFDbf::FindNext(bool firms) {
    quietFind_ = false;
    browser_.StartFind(firms, true);
}

void TFDbf::FindDone(bool firms, int position) {
    if (position >= 0) {
        (firms ? DBGridFirm : DBGridRepre)->ShowCurrent();
        if (auto* d = qobject_cast<TFDbfFind*>(findDialog_.data())) d->LabelResult->clear();
        return;
    }
    const QString text = Text(8200).arg(browser_.Find.text);
    if (quietFind_) {
        if (auto* d = qobject_cast<TFDbfFind*>(findDialog_.data())) d->LabelResult->setText(text);
        return;
    }
    Tell(text);
}

void TFDbf::Export() {
    QString error;
    if (!ExportPhoneBook(browser_.Book(), &error)) Tell(error);
}

void TFDbf::Import() {
    OpenMessage(
        this, TBoxKind::Question, Text(293), QMessageBox::Yes | QMessageBox::No,
        [this](QMessageBox::StandardButton answer) {
            if (answer != QMessageBox::Yes || importing_) return;
            QString error;
            if (!CheckImportFiles(browser_.Book().Folder(), &error)) {
                Tell(error);
                return;
            }
            // The new tables are built on a worker; the window waits, the program does not.
            const TNLS* nls = TNLS::Instance();
            auto job = std::make_shared<TPhoneBookImport>(
                browser_.Book().Folder(), nls ? nls->SortKeyFunction() : browser_.Book().SortKey);
            importing_ = true;
            setEnabled(false);
            QPointer<TFDbf> self(this);
            QThreadPool::globalInstance()->start([self, job] {
                auto error = std::make_shared<QString>();
                const bool ok = job->Build(error.get());
                QMetaObject::invokeMethod(QCoreApplication::instance(), [self, job, ok, error] {
                    if (self) self->ImportBuilt(*job, ok, *error);
                });
            });
        },
        Text(102));
}

void TFDbf::ImportBuilt(TPhoneBookImport& job, bool ok, QString error) {
    importing_ = false;
    TPhoneBook& book = browser_.Book();
    const QString folder = book.Folder();
    if (ok && job.SwapInto(book, &error)) {
        browser_.TablesOpened(); // the grids let go of the closed tables
        connect(
            &book, &TPhoneBook::Opened, this,
            [this](bool) {
                setEnabled(true);
                browser_.TablesOpened();
            },
            Qt::SingleShotConnection);
        book.OpenTablesInBackground(folder);
        return;
    }
    setEnabled(true);
    Tell(error);
    if (!book.TablesOpen()) book.OpenTablesInBackground(folder);
}

#include "nls/form_translator.h"

#include "nls/nls.h"
#include "platform/ini_file.h"
#include "platform/tag.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

namespace {

// The one table of designer classes and the Qt classes that stand for them.
struct TClassEntry {
    const char* designer;
    const char* qt; // null: only by the "VclClass" property
    TControlClass cls;
};
constexpr TClassEntry kClasses[] = {
    {"TPanel", "QWidget", TControlClass::Panel},
    {"TPanel", "QFrame", TControlClass::Panel},
    {"TToolBar", "QToolBar", TControlClass::ToolBar},
    {"TPageControl", "QTabWidget", TControlClass::PageControl},
    {"TTabSheet", nullptr, TControlClass::TabSheet}, // a page of a QTabWidget
    {"TGroupBox", "QGroupBox", TControlClass::GroupBox},
    {"TLabel", "QLabel", TControlClass::Label},
    {"TStaticText", nullptr, TControlClass::StaticText},
    {"TSpeedButton", "QToolButton", TControlClass::SpeedButton},
    {"TButton", "QPushButton", TControlClass::Button},
    {"TBitBtn", nullptr, TControlClass::Button},
    {"TRadioButton", "QRadioButton", TControlClass::Button},
    {"TImage", nullptr, TControlClass::Image},
    {"TMemo", "QPlainTextEdit", TControlClass::Memo},
    {"TMemo", "QTextEdit", TControlClass::Memo},
    {"TRadioGroup", nullptr, TControlClass::RadioGroup}, // a QGroupBox of QRadioButtons
    {"TDBRadioGroup", nullptr, TControlClass::RadioGroup},
    {"TComboBox", "QComboBox", TControlClass::ComboBox},
    {"TTabControl", "QTabBar", TControlClass::TabControl},
    {"TEdit", "QLineEdit", TControlClass::Edit},
    {"TCSpinEdit", "QSpinBox", TControlClass::Edit},
    {"TCheckBox", "QCheckBox", TControlClass::CheckBox},
    {"TDBCheckBox", nullptr, TControlClass::CheckBox},
    {"TDBGrid", "QTableView", TControlClass::DBGrid},
    {"TDBGridEx", nullptr, TControlClass::DBGrid},
    {"TStringGrid", "QTableWidget", TControlClass::StringGrid},
    {"TDBNavigator", nullptr, TControlClass::DBNavigator}, // buttons are its child buttons in order
    {"TScrollBox", "QScrollArea", TControlClass::ScrollBox},
};

const QString kCommon = QStringLiteral("Common");
const QString kCommonHint = QStringLiteral("CommonHint");

QString Key(qint64 number) {
    return QString::number(number);
}

class TWalker {
public:
    TWalker(TNLS& nls, bool hintsOnly) : nls_(nls), hintsOnly_(hintsOnly) {}

    void Form(QWidget* form) {
        if (!hintsOnly_) form->setWindowTitle(nls_.ReadString(kCommon, Key(Tag(form)), form->windowTitle()));
        for (QWidget* child : Children(form)) {
            Control(child);
            const TControlClass cls = ControlClass(child);
            if (!hintsOnly_ && cls == TControlClass::ScrollBox) ScrollChildren(child);
        }
    }

private:
    static QList<QWidget*> Children(QWidget* w) {
        return w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }

    void ChildrenOf(QWidget* w) {
        for (QWidget* child : Children(w))
            Control(child);
    }

    void ScrollChildren(QWidget* w) {
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget())
            ChildrenOf(area->widget());
        else
            ChildrenOf(w);
    }

    QString Common(qint64 key, const QString& def) { return nls_.ReadString(kCommon, Key(key), def); }
    QString Escaped(qint64 key, const QString& def) { return nls_.EscapedText(kCommon, Key(key), def); }
    QString Hint(qint64 key, const QString& def) { return nls_.EscapedText(kCommonHint, Key(key), def); }

    void SetHint(QWidget* w, qint64 key) { w->setToolTip(Hint(key, w->toolTip())); }

    void Control(QWidget* w) {
        const TControlClass cls = ControlClass(w);
        const int tag = Tag(w);
        switch (cls) {
        case TControlClass::Panel:
        case TControlClass::ToolBar:
        case TControlClass::GroupBox:
            if (cls == TControlClass::GroupBox && !hintsOnly_) {
                auto* box = qobject_cast<QGroupBox*>(w);
                if (box) box->setTitle(Common(tag, box->title()));
            }
            ChildrenOf(w);
            return;
        case TControlClass::PageControl:
            if (auto* pages = qobject_cast<QTabWidget*>(w)) {
                for (int i = 0; i < pages->count(); ++i) {
                    QWidget* page = pages->widget(i);
                    if (!hintsOnly_) pages->setTabText(i, Common(Tag(page), pages->tabText(i)));
                    ChildrenOf(page);
                }
            } else {
                ChildrenOf(w);
            }
            return;
        case TControlClass::TabSheet:
            ChildrenOf(w);
            return;
        case TControlClass::ScrollBox:
            if (hintsOnly_) ScrollChildren(w);
            return;
        default:
            break;
        }
        if (tag == 0) return;
        switch (cls) {
        case TControlClass::Label:
        case TControlClass::StaticText:
            if (auto* label = qobject_cast<QLabel*>(w); label && !hintsOnly_)
                label->setText(cls == TControlClass::Label ? Escaped(tag, label->text())
                                                           : Common(tag, label->text()));
            return;
        case TControlClass::SpeedButton:
        case TControlClass::Edit:
            SetHint(w, tag);
            return;
        case TControlClass::Button:
            if (auto* button = qobject_cast<QAbstractButton*>(w); button && !hintsOnly_)
                button->setText(Common(tag, button->text()));
            SetHint(w, tag);
            return;
        case TControlClass::CheckBox:
            if (auto* box = qobject_cast<QAbstractButton*>(w); box && !hintsOnly_)
                box->setText(Escaped(tag, box->text()));
            SetHint(w, tag);
            return;
        case TControlClass::Image:
            SetHint(w, qint64(tag) + 10000);
            return;
        case TControlClass::Memo:
            if (!hintsOnly_) Memo(w, tag);
            return;
        case TControlClass::RadioGroup:
            if (!hintsOnly_) RadioGroup(w, tag);
            SetHint(w, tag);
            return;
        case TControlClass::ComboBox:
            if (!hintsOnly_) Combo(qobject_cast<QComboBox*>(w), tag);
            SetHint(w, tag);
            return;
        case TControlClass::TabControl:
            if (auto* tabs = qobject_cast<QTabBar*>(w); tabs && !hintsOnly_)
                for (int i = 0; i < tabs->count(); ++i)
                    tabs->setTabText(i, Common(qint64(tag) + i, tabs->tabText(i)));
            TabHint(w, tag);
            ChildrenOf(w);
            return;
        case TControlClass::DBGrid:
        case TControlClass::StringGrid:
            if (!hintsOnly_) Grid(qobject_cast<QTableView*>(w), tag, cls == TControlClass::StringGrid);
            return;
        case TControlClass::DBNavigator:
            Navigator(w, tag);
            return;
        default:
            return;
        }
    }

    void Memo(QWidget* w, int tag) {
        auto* plain = qobject_cast<QPlainTextEdit*>(w);
        auto* rich = qobject_cast<QTextEdit*>(w);
        if (!plain && !rich) return;
        const QString text = plain ? plain->toPlainText() : rich->toPlainText();
        if (text.isEmpty()) return;
        QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            lines[i] = Common(qint64(tag) + i, lines[i]);
        if (plain)
            plain->setPlainText(lines.join(u'\n'));
        else
            rich->setPlainText(lines.join(u'\n'));
    }

    void RadioGroup(QWidget* w, int tag) {
        if (auto* box = qobject_cast<QGroupBox*>(w)) box->setTitle(Common(tag, box->title()));
        qint64 i = 0;
        for (QRadioButton* item : w->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            item->setText(Common(qint64(tag) + ++i, item->text()));
    }

    void Combo(QComboBox* combo, int tag) {
        if (!combo) return;
        qint64 base = ParseIniInteger(nls_.ReadString(kCommon, Key(tag), QString()), -1);
        if (base == -1) base = tag;
        const int selected = combo->currentIndex();
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, Escaped(base * 100 + i, combo->itemText(i)));
        combo->setCurrentIndex(selected);
    }

    // The hint's text before its first ":" is the translatable part.
    void TabHint(QWidget* w, int tag) {
        const QString current = w->toolTip();
        const qsizetype colon = current.indexOf(u':');
        if (colon < 0) return;
        w->setToolTip(Hint(tag, current.left(colon)) + current.mid(colon));
    }

    void Grid(QTableView* view, int tag, bool numbered) {
        QAbstractItemModel* model = view ? view->model() : nullptr;
        if (!model) return;
        for (int c = numbered ? 1 : 0; c < model->columnCount(); ++c) {
            const QVariant id = model->headerData(c, Qt::Horizontal, Qt::UserRole);
            if (!id.isValid()) continue;
            const QString key = numbered ? Key(id.toInt()) : Key(tag) + u':' + id.toString();
            const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            model->setHeaderData(c, Qt::Horizontal, nls_.ReadString(kCommon, key, title), Qt::DisplayRole);
        }
    }

    void Navigator(QWidget* w, int tag) {
        const QList<QAbstractButton*> buttons = w->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < 10 && i < buttons.size(); ++i)
            buttons[i]->setToolTip(nls_.ReadString(kCommonHint, Key(qint64(tag) + i), QString()));
    }

    TNLS& nls_;
    bool hintsOnly_;
};

void Walk(TNLS& nls, QWidget* form, bool openClose, bool hintsOnly) {
    if (!form) return;
    if (openClose) nls.OpenFile();
    TWalker(nls, hintsOnly).Form(form);
    if (openClose) nls.CloseFile();
}

} // namespace

TControlClass ControlClass(const QWidget* control) {
    if (!control) return TControlClass::None;
    const QByteArray designer = control->property("VclClass").toByteArray();
    const char* qt = control->metaObject()->className();
    for (const TClassEntry& e : kClasses) {
        if (!designer.isEmpty() ? designer == e.designer : (e.qt && qstrcmp(qt, e.qt) == 0)) return e.cls;
    }
    return TControlClass::None;
}

void TranslateForm(TNLS& nls, QWidget* form, bool openClose) {
    Walk(nls, form, openClose, false);
}

void TranslateForm(QWidget* form, bool openClose) {
    if (TNLS* nls = TNLS::Instance()) TranslateForm(*nls, form, openClose);
}

void TranslateHints(TNLS& nls, QWidget* mainWindow, bool openClose) {
    Walk(nls, mainWindow, openClose, true);
}

void TranslateMenu(TNLS& nls, const QList<QAction*>& items) {
    for (QAction* item : items) {
        if (const int tag = Tag(item); tag != 0) {
            item->setText(nls.ReadString(QStringLiteral("Menu"), Key(tag), item->text()));
            const QString hint = nls.ReadString(QStringLiteral("MenuHint"), Key(tag), item->statusTip());
            item->setStatusTip(hint);
            item->setToolTip(hint); // empty: the caption again
        }
        if (QMenu* sub = item->menu()) TranslateMenu(nls, sub->actions());
    }
}

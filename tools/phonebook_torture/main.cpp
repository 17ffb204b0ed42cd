// Writes a phone book through TPhoneBook, as the windows do, and reads it
// back, for runs that kill the writer at random moments or let two writers
// share one folder (tools/phonebook_kill.py checks what is left).
//
//   lindar-pb-writer write FOLDER COUNT TAG
//     Opens the tables, prints "ready", then makes COUNT writes. Write i is,
//     by i % 6: a firm "TAG-i", a representative "TAG-i" of the last firm, a
//     number "TAG-i" of that representative, a contact "TAG-i" of the firm,
//     an edit of one of this run's firms (ADD_CITY "vN" and a new memo), or
//     the deletion of this run's oldest firm with what belongs to it (while
//     it has two; else a firm). Each write prints one line once it is
//     committed, and flushes:
//       i F id name | i R id idf surname | i N idf idr num |
//       i C idf idr subject | i U id name version | i D id name
//   lindar-pb-writer dump FOLDER
//     Opens the tables as the program does and prints "damage TEXT" when
//     something could not be read, then one line per live record:
//       Firms|ID|NAME|ADD_CITY|MEMO, Repres|ID|IDF|SURNAME|MEMO,
//       Nums|IDF|IDR|NUM, Contacts|IDF|IDR|SUBJECT|MEMO
//     (line breaks in memos written as "\n"). Exit code 1 when the tables do
//     not open.
#include "phonebook/phone_book.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void Line(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// The memo of a record: its key and version, then filler of a length that
// varies with both, so memos of one, two and more blocks are written and a
// torn or misplaced memo shows. tools/phonebook_kill.py makes the same text.
QString Memo(const QString& key, int seq, int version) {
    const int length = (seq * 37 + version * 53) % 300;
    QString filler;
    while (filler.size() < length)
        filler += QStringLiteral("0123456789");
    return key + QStringLiteral(" v") + QString::number(version) + QStringLiteral(":\r\n") +
           filler.left(length) + u'.';
}

// A new record of a data set with these values, to be posted.
TDbfDataSet& Fill(TDbfDataSet& ds, const QList<QPair<const char16_t*, QString>>& values) {
    ds.Append();
    for (const auto& [field, value] : values)
        ds.SetValue(field, value);
    return ds;
}

struct TOwnFirm {
    int id;
    QString name;
    int seq;
    int version;
};

int Write(const QString& folder, int count, const QString& tag) {
    TPhoneBook book;
    book.IndexInBackground = false;
    if (!book.OpenTables(folder)) {
        Line(stderr, book.OpenError());
        return 1;
    }
    Line(stdout, QStringLiteral("ready"));
    QList<TOwnFirm> firms;
    int repre = 0;
    QString error;
    auto fail = [&](int i) {
        Line(stderr, QStringLiteral("write %1 failed: %2").arg(i).arg(error));
        return 1;
    };
    for (int i = 0; i < count; ++i) {
        const QString key = tag + u'-' + QString::number(i);
        const QString prefix = QString::number(i) + u' ';
        // Every kind of record needs a firm: the first write of a run is one,
        // and the firm the last records belong to is never deleted.
        int kind = firms.isEmpty() ? 0 : i % 6;
        if (kind == 5 && firms.size() < 2) kind = 0;
        switch (kind) {
        case 0: {
            TDbfDataSet& ds =
                Fill(book.Firms(),
                     {{u"NAME", key}, {u"ADD_CITY", QStringLiteral("v0")}, {u"MEMO", Memo(key, i, 0)}});
            if (!book.PostFirm(&error)) return fail(i);
            firms.append({ds.Int(u"ID"), key, i, 0});
            repre = 0;
            Line(stdout, prefix + QStringLiteral("F %1 %2").arg(firms.last().id).arg(key));
            break;
        }
        case 1: {
            TDbfDataSet& ds =
                Fill(book.Repres(),
                     {{u"NAME", QStringLiteral("r")}, {u"SURNAME", key}, {u"MEMO", Memo(key, i, 0)}});
            if (!book.PostRepre(firms.last().id, &error)) return fail(i);
            repre = ds.Int(u"ID");
            Line(stdout, prefix + QStringLiteral("R %1 %2 %3").arg(repre).arg(ds.Int(u"IDF")).arg(key));
            break;
        }
        case 2: {
            Fill(book.Nums(), {{u"TYPE", QStringLiteral("T")}, {u"NUM", key}});
            if (!book.PostNum(repre == 0, firms.last().id, repre, &error)) return fail(i);
            Line(stdout, prefix + QStringLiteral("N %1 %2 %3").arg(firms.last().id).arg(repre).arg(key));
            break;
        }
        case 3: {
            Fill(book.Contacts(), {{u"SUBJECT", key}, {u"MEMO", Memo(key, i, 0)}});
            if (!book.PostContact(repre == 0, firms.last().id, repre, &error)) return fail(i);
            Line(stdout, prefix + QStringLiteral("C %1 %2 %3").arg(firms.last().id).arg(repre).arg(key));
            break;
        }
        case 4: {
            TOwnFirm& firm = firms[(i / 6) % firms.size()];
            TDbfDataSet& ds = book.Firms();
            if (!ds.Locate({{QStringLiteral("ID"), firm.id}})) {
                error = QStringLiteral("firm %1 is gone").arg(firm.id);
                return fail(i);
            }
            const int version = firm.version + 1;
            ds.SetValue(u"ADD_CITY", QStringLiteral("v%1").arg(version));
            ds.SetValue(u"MEMO", Memo(firm.name, firm.seq, version));
            if (!book.PostFirm(&error)) return fail(i);
            firm.version = version;
            Line(stdout, prefix + QStringLiteral("U %1 %2 %3").arg(firm.id).arg(firm.name).arg(version));
            break;
        }
        default: {
            const TOwnFirm firm = firms.takeFirst();
            if (!book.Firms().Locate({{QStringLiteral("ID"), firm.id}})) {
                error = QStringLiteral("firm %1 is gone").arg(firm.id);
                return fail(i);
            }
            if (!book.DeleteFirm(&error)) return fail(i);
            Line(stdout, prefix + QStringLiteral("D %1 %2").arg(firm.id).arg(firm.name));
            break;
        }
        }
    }
    return 0;
}

QString Flat(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    return out;
}

int Dump(const QString& folder) {
    TPhoneBook book;
    book.IndexInBackground = false;
    if (!book.OpenTables(folder)) {
        Line(stderr, book.OpenError());
        return 1;
    }
    if (!book.Damage().isEmpty()) Line(stdout, QStringLiteral("damage ") + book.Damage());
    struct TShape {
        TPhoneBook::TTableId id;
        const char* name;
        QList<const char16_t*> fields;
    };
    const TShape shapes[] = {
        {TPhoneBook::TableFirms, "Firms", {u"ID", u"NAME", u"ADD_CITY", u"MEMO"}},
        {TPhoneBook::TableRepres, "Repres", {u"ID", u"IDF", u"SURNAME", u"MEMO"}},
        {TPhoneBook::TableNums, "Nums", {u"IDF", u"IDR", u"NUM"}},
        {TPhoneBook::TableContacts, "Contacts", {u"IDF", u"IDR", u"SUBJECT", u"MEMO"}},
    };
    for (const TShape& shape : shapes) {
        const TDbfTable& t = book.Table(shape.id);
        for (int rec = 0; rec < t.Count(); ++rec) {
            if (t.IsDeleted(rec)) continue;
            QStringList values{QLatin1String(shape.name)};
            for (const char16_t* field : shape.fields)
                values << Flat(t.Text(rec, t.FieldIndex(field)));
            Line(stdout, values.join(u'|'));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool countOk = false;
    if (args.size() == 5 && args[1] == u"write") {
        const int count = args[3].toInt(&countOk);
        if (countOk && count >= 0 && !args[4].isEmpty()) return Write(args[2], count, args[4]);
    }
    if (args.size() == 3 && args[1] == u"dump") return Dump(args[2]);
    Line(stderr, QStringLiteral("usage: lindar-pb-writer write FOLDER COUNT TAG | dump FOLDER"));
    return 2;
}

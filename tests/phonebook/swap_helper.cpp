// Child process of test_import_swap:
//   swap_helper import FOLDER STEP kill|stop   imports, and at swap step STEP
//                                              kills or stops itself (0: never)
//   swap_helper open FOLDER                    opens and prints the content
// Prints "steps N" after a whole import: the number of steps it took.
#include "phonebook/phone_book.h"
#include "phonebook/table_swap.h"
#include "phonebook/text_transfer.h"
#include "phonebook_fixture.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {
int gStep = 0;
int gSteps = 0;
bool gStop = false;

void AtStep(int step) {
    gSteps = step;
    if (step != gStep) return;
    std::fflush(stdout);
    std::raise(gStop ? SIGSTOP : SIGKILL);
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args[1] == "open") {
        TPhoneBook book;
        if (!book.OpenTables(args[2])) {
            std::printf("error %s\n", qPrintable(book.OpenError()));
            return 1;
        }
        for (const QString& line : Fixture::Content(book))
            std::printf("%s\n", line.toUtf8().constData());
        return 0;
    }
    if (args.size() < 5 || args[1] != "import") return 2;
    gStep = args[3].toInt();
    gStop = args[4] == "stop";
    PhoneBookSwap::BeforeStep = AtStep;
    TPhoneBook book;
    if (!book.OpenTables(args[2])) return 3;
    QString error;
    if (!ImportPhoneBook(book, &error)) {
        std::printf("error %s\n", qPrintable(error));
        return 1;
    }
    std::printf("steps %d\n", gSteps);
    return 0;
}

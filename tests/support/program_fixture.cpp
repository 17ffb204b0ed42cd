#include "support/program_fixture.h"

#include "common/message_box.h"
#include "common/texts.h"
#include "link/codec.h"
#include "link/session.h"
#include "link/xml_form.h"
#include "pbx_sim.h"
#include "platform/folders.h"
#include "shell/about_form.h"
#include "shell/main_form.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTest>
#include <QWindow>

TProgramFixture::TProgramFixture(const std::function<void(TScenario&)>& tweak, const QString& recordings) {
    home_ = std::make_unique<TTestHome>();
    sim_ = std::make_unique<TPbxSim>();
    if (!sim_->Scenario.Load(qEnvironmentVariable("LINDAR_SOURCE_DIR") +
                             QStringLiteral("/data/Scenarios/demo.ini")))
        qWarning("the demo scenario did not load");
    if (tweak) tweak(sim_->Scenario);
    sim_->RecordingsBase = recordings;
    if (!sim_->Listen(QHostAddress::LocalHost)) qWarning("the stand-in exchange cannot listen");
    MessageBoxHook::SetNextAnswers({});
    MessageBoxHook::TakeShown();
    answerTimer_.setInterval(20);
    connect(&answerTimer_, &QTimer::timeout, this, &TProgramFixture::AnswerDialogs);
    answerTimer_.start();
}

TProgramFixture::~TProgramFixture() {
    answers_.clear();
    if (main_) Stop();
    answerTimer_.stop();
    sim_.reset();
    home_.reset();
    MessageBoxHook::Reset();
}

QString TProgramFixture::IniFile() const {
    return Folders::DataFolderOf(QStringLiteral("Lindar")) + Folders::ExecutableBaseName() +
           QStringLiteral(".ini");
}

void TProgramFixture::WriteIni(const TProgramOptions& o) const {
    // The search, when a dialog starts one, goes to loopback only.
    const QString text =
        QStringLiteral("[TCP]\nIP=127.0.0.1\nPort=%1\nBroadcast=127.255.255.255\n"
                       "[USR]\nUser=%2\nPass=%3\nLine=%4\nType=PBX\nAutoLogin=%5\n%6")
            .arg(o.port ? o.port : sim_->Port())
            .arg(o.user, o.pass, o.line, o.autoLogin ? QStringLiteral("1") : QStringLiteral("0"), o.extraIni);
    if (!WriteFile(IniFile(), text.toLatin1())) qWarning("the settings file was not written");
}

void TProgramFixture::Start(const TProgramOptions& o) {
    if (o.writeIni) WriteIni(o);
    main_ = new TFMain;
    // Messages are checked by their text numbers, whatever the language says.
    if (o.numberedTexts) SetTextProvider([](int n) { return QStringLiteral("#%1").arg(n); });
    // A link window only over a settings file this fixture wrote: its search stays on loopback.
    if (o.linkWindow && QFile::exists(IniFile())) link_ = main_->CreateLinkWindow();
    about_ = new TFAbout(main_);
    main_->show();
    if (!QTest::qWaitFor([this] { return main_->InitDone(); }, 5000)) qWarning("FormInit did not run");
}

void TProgramFixture::Stop() {
    if (!main_) return;
    answers_.clear(); // whatever is still open is rejected
    bool finished = false;
    QObject guard;
    connect(main_, &TFMain::closeFinished, &guard, [&finished] { finished = true; });
    MessageBoxHook::SetNextAnswers({});
    main_->close();
    if (!QTest::qWaitFor([&finished] { return finished; }, 12000)) qWarning("exit did not finish");
    Destroy();
}

void TProgramFixture::Destroy() {
    about_ = nullptr;
    link_ = nullptr;
    delete std::exchange(main_, nullptr); // with its windows
}

QList<QByteArray> TProgramFixture::Requests(const QByteArray& type) const {
    return Requests(*sim_, type);
}

QList<QByteArray> TProgramFixture::Requests(const TPbxSim& s, const QByteArray& type) {
    QList<QByteArray> out;
    for (const QByteArray& u : s.Received)
        if (Veld::GetAttribute(u, "Type") == type) out << u;
    return out;
}

void TProgramFixture::Answer(const QByteArray& dialogClass, std::function<void(QWidget*)> act) {
    answers_ << TAnswer{dialogClass, std::move(act)};
}

void TProgramFixture::AnswerDialogs() {
    int modal = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal()) ++modal;
    MostModalAtOnce = std::max(MostModalAtOnce, modal);
    QWidget* w = QApplication::activeModalWidget();
    if (!w || answered_.contains(w)) return;
    answered_.removeAll(nullptr);
    answered_ << w;
    const QByteArray name = w->metaObject()->className();
    DialogsSeen << QString::fromLatin1(name);
    if (!answers_.isEmpty() && answers_.first().dialogClass == name) {
        const std::function<void(QWidget*)> act = answers_.takeFirst().act;
        QTimer::singleShot(0, w, [w, act] { act(w); });
    } else if (auto* d = qobject_cast<QDialog*>(w)) {
        QTimer::singleShot(0, d, &QDialog::reject);
    }
}

QStringList TProgramFixture::Dialled() const {
    QStringList out;
    for (const QByteArray& u : Requests("COMM"))
        if (Veld::GetAttribute(u, "Act") == "DIAL") out << QString::fromLatin1(Veld::GetAttribute(u, "Num"));
    return out;
}

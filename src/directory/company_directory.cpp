#include "directory/company_directory.h"

#include "directory/ldap_query.h"

TCompanyDirectory::TCompanyDirectory(QObject* parent) : QObject(parent) {
    clock_.start();
    thread_.setObjectName(QStringLiteral("Directory"));
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

TCompanyDirectory::~TCompanyDirectory() {
    // A look-up under way ends within its time limit.
    thread_.quit();
    thread_.wait();
}

qint64 TCompanyDirectory::Now() const {
    return Clock ? Clock() : clock_.elapsed();
}

void TCompanyDirectory::Configure(const TDirectorySettings& given) {
    const TDirectorySettings settings = given.Normalised();
    if (configured_ && settings == settings_) return;
    configured_ = true;
    settings_ = settings;
    ++generation_;
    cache_.Clear();
    waiting_.clear();
    failing_ = false;
    const QString problem = settings.Problem();
    active_ = settings.Enabled() && problem.isEmpty();
    if (!problem.isEmpty()) emit traced(QStringLiteral("Directory not used, ") + problem);
}

void TCompanyDirectory::SetPassword(const QString& password) {
    if (password == password_) return;
    password_ = password;
    ++generation_;
    cache_.Clear();
    waiting_.clear();
    failing_ = false;
}

std::optional<QString> TCompanyDirectory::Name(const QString& number) {
    if (!active_ || number.isEmpty()) return QString();
    const qint64 now = Now();
    if (std::optional<QString> kept = cache_.Find(number, now)) return kept;
    if (failing_ && now < retryAt_) return QString();
    Ask(number);
    return std::nullopt;
}

void TCompanyDirectory::Ask(const QString& number) {
    if (waiting_.contains(number) || waiting_.size() >= kMaxWaiting) return;
    waiting_.insert(number);
    const TDirectorySettings settings = settings_;
    const QString password = password_;
    const int generation = generation_;
    QMetaObject::invokeMethod(worker_, [this, settings, password, number, generation] {
        const TLdapAnswer a = LdapLookUp(settings, password, number);
        // Delivered only while the directory lives: its destructor waits for this thread.
        QMetaObject::invokeMethod(this, [this, number, generation, a] {
            if (generation == generation_) Answered(number, a.Kind, a.Name, a.Error);
        });
    });
}

void TCompanyDirectory::Answered(const QString& number, int kind, const QString& name, const QString& error) {
    waiting_.remove(number);
    const qint64 now = Now();
    if (kind == TLdapAnswer::Failed) {
        retryAt_ = now + kRetryMs;
        if (!failing_)
            emit traced(QStringLiteral("Directory ") + settings_.Uri + QStringLiteral(": ") + error);
        failing_ = true;
        return;
    }
    if (failing_)
        emit traced(QStringLiteral("Directory ") + settings_.Uri + QStringLiteral(" answers again"));
    failing_ = false;
    cache_.Put(number, name, now);
    emit named(number, name);
}

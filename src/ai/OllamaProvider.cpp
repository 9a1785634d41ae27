#include "ai/OllamaProvider.h"

#include "ai/LLMError.h"
#include "ai/HttpExchange.h"
#include "ai/ShownAddress.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vima {

OllamaProvider::OllamaProvider(OllamaReachability &reachability, Scheduler &scheduler)
    : reachability_(reachability), scheduler_(scheduler)
{
}

QString OllamaProvider::base(const LLMCredentials &credentials)
{
    const QString written = credentials.baseURL.value_or(QString());
    return written.isEmpty() ? OllamaReachability::defaultURL() : written;
}

QString OllamaProvider::notPulled(const QString &model)
{
    return QStringLiteral("Ollama is running, but the model “") + model + QStringLiteral("” isn't pulled yet.");
}

QString OllamaProvider::unreadable(const QString &base)
{
    return QStringLiteral("Tavelon can't read the Ollama address “") + shownAddress(base) + QStringLiteral("”.");
}

QString OllamaProvider::addressStep()
{
    return QStringLiteral("Write it as http://host:port in Settings → AI, Local server, with a port up to 65535 "
                          "and any #, /, @ or blank in a user name or password written as %23, %2F, %40 or %20.");
}

QString OllamaProvider::notHttp(const QString &base)
{
    return QStringLiteral("Ollama's address must start with http:// or https://, not “") + shownAddress(base)
           + QStringLiteral("”.");
}

QString OllamaProvider::certificateRefused(const QString &base, const QString &problem)
{
    return QStringLiteral("The certificate of ") + shownAddress(base) + QStringLiteral(" was refused: ") + problem;
}

QString OllamaProvider::loginRefused(const QString &base)
{
    return QStringLiteral("The server at ") + shownAddress(base)
           + QStringLiteral(" refused the user name or password (HTTP 401).");
}

QString OllamaProvider::loginStep()
{
    return QStringLiteral("Give the right ones in the address in Settings → AI, Local server, "
                          "as http://name:password@host:port.");
}

QString OllamaProvider::redirectRefused(const QString &base, const QString &problem)
{
    return QStringLiteral("The server at ") + shownAddress(base) + QStringLiteral(" didn't give Ollama's answer. ")
           + problem;
}

QString OllamaProvider::pullCommand(const QString &model)
{
    return QStringLiteral("ollama pull ") + model;
}

QString OllamaProvider::pullStep(const QString &model)
{
    return QStringLiteral("Get the model: ") + pullCommand(model);
}

LLMProviderStatus OllamaProvider::status(const LLMCredentials &credentials, const QString &model) const
{
    const QString url = base(credentials);
    switch (reachability_.readiness(url, model)) {
    case OllamaReachability::Readiness::unreadable:
        return LLMProviderStatus::unavailable(unreadable(url) + QLatin1Char(' ') + addressStep());
    case OllamaReachability::Readiness::notHttp:
        return LLMProviderStatus::unavailable(notHttp(url));
    case OllamaReachability::Readiness::unknown:
        return LLMProviderStatus::unavailable(
            QStringLiteral("Not detected yet — open Settings → AI to check."));
    case OllamaReachability::Readiness::noServer:
        return LLMProviderStatus::unavailable(QStringLiteral("No server at ") + shownAddress(url)
                                              + QStringLiteral(". Start Ollama and try again."));
    case OllamaReachability::Readiness::certificateRefused:
        return LLMProviderStatus::unavailable(certificateRefused(url, reachability_.problem(url)));
    case OllamaReachability::Readiness::loginRefused:
        return LLMProviderStatus::unavailable(loginRefused(url) + QLatin1Char(' ') + loginStep());
    case OllamaReachability::Readiness::redirectRefused:
        return LLMProviderStatus::unavailable(redirectRefused(url, reachability_.problem(url)));
    case OllamaReachability::Readiness::notPulled:
        return LLMProviderStatus::unavailable(notPulled(model) + QLatin1Char(' ') + pullStep(model));
    case OllamaReachability::Readiness::ready:
        break;
    }
    return LLMProviderStatus::ready();
}

QCoro::Task<LLMResponse> OllamaProvider::complete(LLMRequest request, LLMCredentials credentials,
                                                  CancellationToken token) const
{
    const QString url = base(credentials);
    if (!OllamaReachability::isReadable(url))
        throw LLMError::providerUnavailable(kind(), unreadable(url) + QLatin1Char(' ') + addressStep());
    if (!OllamaReachability::speaksHttp(url))
        throw LLMError::providerUnavailable(kind(), notHttp(url));
    const HttpRequest http{OllamaReachability::appending(url, QStringLiteral("api/chat")), {}};
    const QJsonObject body{
        {QStringLiteral("model"), request.model},
        {QStringLiteral("stream"), false},
        {QStringLiteral("messages"), request.chatMessages()},
        {QStringLiteral("options"), QJsonObject{{QStringLiteral("num_predict"), request.maxTokens}}}};

    QByteArray reply;
    try {
        reply = co_await HttpExchange::postJSON(http, body, request.timeout, token, scheduler_);
    } catch (const LLMError &error) {
        if (error.kind() == LLMError::Case::api && error.status() == 404) {
            reachability_.recordMissing(url, request.model);
            throw LLMError::providerUnavailable(
                kind(), QStringLiteral("The model “") + request.model
                            + QStringLiteral("” isn't pulled yet. Run: ") + pullCommand(request.model)
                            + QStringLiteral(". (") + error.text() + QStringLiteral(")"));
        }
        if (error.kind() == LLMError::Case::api && error.status() == 401) {
            reachability_.recordUnreachable(url, error);
            throw LLMError::providerUnavailable(kind(), loginRefused(url) + QLatin1Char(' ') + loginStep());
        }
        if (error.kind() == LLMError::Case::transport) {
            reachability_.recordUnreachable(url, error);
            if (OllamaReachability::refusedCertificate(error))
                throw LLMError::providerUnavailable(kind(), certificateRefused(url, error.text()));
            throw LLMError::providerUnavailable(
                kind(), QStringLiteral("Couldn't reach ") + shownAddress(url)
                            + QStringLiteral(". Is Ollama running? (") + error.text()
                            + QStringLiteral(")"));
        }
        throw;
    }
    co_return readAnswer(reply);
}

LLMResponse OllamaProvider::readAnswer(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue message = document.object().value(QLatin1String("message"));
    const QJsonValue content = message.toObject().value(QLatin1String("content"));
    if (!document.isObject() || !message.isObject() || !content.isString()
        || content.toString().isEmpty())
        throw LLMError::invalidResponse();
    return {content.toString(), document.object().value(QLatin1String("done_reason")) == QLatin1String("length")};
}

} // namespace vima

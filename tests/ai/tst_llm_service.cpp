#include "FakeProvider.h"
#include "Outcome.h"
#include "ai/LLMService.h"
#include "ai/OllamaProvider.h"
#include "async/FakeScheduler.h"
#include "http/LoopbackHttpServer.h"

#include <QSignalSpy>
#include <QTest>

using namespace vima;

Q_DECLARE_METATYPE(vima::LLMError)
Q_DECLARE_METATYPE(vima::LLMProviderKind)
Q_DECLARE_METATYPE(vima::LLMProviderStatus)

namespace {

using Kind = LLMProviderKind;

QString names(const QList<Kind> &kinds)
{
    QStringList list;
    for (Kind kind : kinds)
        list << rawValue(kind);
    return list.join(QLatin1Char(','));
}

// Where nothing listens, so that the service's probe of the Ollama server ends at once.
QString closedOllamaAddress()
{
    static const QString address =
        QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::closedPort());
    return address;
}

AISettings settingsFor(Kind chosen, bool autoFallback = true)
{
    AISettings settings;
    settings.ollamaBaseURL = closedOllamaAddress();
    settings.provider = chosen;
    settings.model = defaultModel(chosen);
    settings.autoFallback = autoFallback;
    return settings;
}

AIPayload payload(bool needsStrongModel = false)
{
    AIPayload payload;
    payload.systemPrompt = QStringLiteral("Summarise.");
    payload.needsStrongModel = needsStrongModel;
    return payload;
}

} // namespace

class TestLLMService : public QObject {
    Q_OBJECT

private:
    FakeScheduler scheduler_;
    std::unique_ptr<OllamaReachability> reachability_;
    std::map<Kind, std::shared_ptr<FakeProvider::Script>> scripts_;
    std::unique_ptr<LLMService> service_;

    // Every kind a fake, ready and answering, unless `without` says otherwise.
    void build(const QList<Kind> &without = {})
    {
        reachability_ = std::make_unique<OllamaReachability>(scheduler_);
        scripts_.clear();
        LLMService::ProviderTable table;
        for (Kind kind : allProviderKinds()) {
            if (without.contains(kind))
                continue;
            scripts_[kind] = std::make_shared<FakeProvider::Script>();
            table[kind] = std::make_unique<FakeProvider>(kind, scripts_[kind]);
        }
        service_ = std::make_unique<LLMService>([](Kind) { return QStringLiteral("key"); },
                                                std::move(table), *reachability_);
    }

    Running<LLMService::Completion> complete(const AIPayload &item, const AISettings &settings,
                                             CancellationToken token = {})
    {
        return start(service_->complete(item, QStringLiteral("text"), settings, std::move(token)));
    }

    int asked(Kind kind) const { return int(scripts_.at(kind)->requests.size()); }

private Q_SLOTS:
    void init() { build(); }

    void theStandardTableOnThisSystem()
    {
        const LLMService::Endpoints endpoints;
        QCOMPARE(endpoints.anthropic, QUrl("https://api.anthropic.com/v1/messages"));
        QCOMPARE(endpoints.openAI, QUrl("https://api.openai.com/v1/chat/completions"));

        OllamaReachability reachability;
        const LLMService service({}, LLMService::standardProviders({}, reachability, Scheduler::system()),
                                 reachability);
        const AISettings settings;
        QCOMPARE(service.statusText(Kind::appleOnDevice, settings),
                 LLMProviderStatus::unavailable(
                     "There is no on-device model on Linux. Use a local Ollama server, or add an API key."));
        QCOMPARE(service.statusText(Kind::anthropic, settings), LLMProviderStatus::needsKey());
        QCOMPARE(service.statusText(Kind::openai, settings), LLMProviderStatus::needsKey());
        QCOMPARE(service.statusText(Kind::ollama, settings).kind, LLMProviderStatus::Case::unavailable);
        QVERIFY(service.candidates(payload(true), settings).isEmpty());
        QCOMPARE(service.statusRevision(), 0u);
    }

    void kindsMissingFromTheTableAreNeverCandidates()
    {
        build({Kind::ollama});
        QCOMPARE(names(service_->candidates(payload(), settingsFor(Kind::ollama))), "appleOnDevice");
        QCOMPARE(service_->statusText(Kind::ollama, settingsFor(Kind::ollama)),
                 LLMProviderStatus::unavailable("Unknown provider."));
    }

    void requests_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("settingsModel");
        QTest::addColumn<QString>("modelOverride");
        QTest::addColumn<QString>("model");

        QTest::newRow("chosen, settings model trimmed") << Kind::openai << " \tgpt-4.1 " << "" << "gpt-4.1";
        QTest::newRow("chosen, override trimmed") << Kind::openai << "gpt-4.1" << "\t o3 " << "o3";
        QTest::newRow("chosen, blank override ignored") << Kind::openai << "gpt-4.1" << "  \t" << "gpt-4.1";
        QTest::newRow("chosen, empty settings model") << Kind::openai << "  " << "" << "gpt-4o";
        QTest::newRow("fallback kind ignores override") << Kind::anthropic << "gpt-4.1" << "o3"
                                                        << "claude-sonnet-5";
        QTest::newRow("fallback ollama default") << Kind::ollama << "gpt-4.1" << "" << "llama3.2";
    }

    void requests()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, settingsModel);
        QFETCH(QString, modelOverride);
        QFETCH(QString, model);
        AISettings settings = settingsFor(Kind::openai);
        settings.model = settingsModel;
        settings.maxTokens = 777;
        settings.timeout = 12.5;
        AIPayload item = payload();
        item.modelOverride = modelOverride;
        const LLMRequest request = LLMService::makeRequest(item, "sel", settings, kind);
        QCOMPARE(request, (LLMRequest{"Summarise.", "sel", model, 777, 12.5}));
    }

    void theExpandedPromptIsSentAsItIs()
    {
        // The runner put the language in before expanding; the selection it
        // expanded into the prompt may hold the token itself.
        AIPayload item = payload();
        item.targetLanguage = QStringLiteral("French");
        item.systemPrompt = QStringLiteral("Translate into French: the {{language}} token");
        const LLMRequest request = LLMService::makeRequest(item, "sel", settingsFor(Kind::openai),
                                                           Kind::openai);
        QCOMPARE(request.systemPrompt, item.systemPrompt);
    }

    void configuredTimeoutsAreClamped()
    {
        AISettings settings = settingsFor(Kind::openai);
        settings.timeout = -3;
        QCOMPARE(LLMService::makeRequest(payload(), "", settings, Kind::openai).timeout, 0.1);
        settings.timeout = std::numeric_limits<double>::infinity();
        QCOMPARE(LLMService::makeRequest(payload(), "", settings, Kind::openai).timeout, 3600.0);
    }

    void credentials()
    {
        const AISettings settings = settingsFor(Kind::ollama);
        QCOMPARE(service_->credentials(Kind::anthropic, settings),
                 (LLMCredentials{QStringLiteral("key"), std::nullopt}));
        QCOMPARE(service_->credentials(Kind::appleOnDevice, settings), LLMCredentials::none());
    }

    // The address as written goes to the provider, which libcurl reads;
    // only an empty one is the default.
    void ollamaAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("probed"); // empty: nothing is asked
        QTest::newRow("full") << "http://gpu-box:11434/" << QByteArray("http://gpu-box:11434/api/tags");
        QTest::newRow("https kept") << "https://gpu-box/ollama" << QByteArray("https://gpu-box/ollama/api/tags");
        QTest::newRow("host and port") << "localhost:11434" << QByteArray("http://localhost:11434/api/tags");
        QTest::newRow("host, port and path") << "gpu-box:11434/ollama"
                                             << QByteArray("http://gpu-box:11434/ollama/api/tags");
        QTest::newRow("host alone") << "gpu-box" << QByteArray("http://gpu-box/api/tags");
        QTest::newRow("empty") << "" << QByteArray("http://localhost:11434/api/tags");
        QTest::newRow("space in host") << "http://exa mple" << QByteArray();
        QTest::newRow("space, no scheme") << "exa mple:11434" << QByteArray();
        QTest::newRow("a port past 65535") << "http://127.0.0.1:99999" << QByteArray();
        QTest::newRow("a password holding #") << "http://admin:p#ss@127.0.0.1:11434" << QByteArray();
        QTest::newRow("another scheme, no slashes") << "unix:/run/ollama.sock" << QByteArray();
    }

    void ollamaAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, probed);
        AISettings settings = settingsFor(Kind::ollama);
        settings.ollamaBaseURL = typed;
        const QString base = service_->credentials(Kind::ollama, settings).baseURL.value_or("none");
        QCOMPARE(base, typed.isEmpty() ? OllamaReachability::defaultURL() : typed);
        const bool asked = OllamaReachability::isReadable(base) && OllamaReachability::speaksHttp(base);
        QCOMPARE(asked ? OllamaReachability::appending(base, "api/tags") : QByteArray(), probed);
    }

    void theAnswerIsTrimmed()
    {
        scripts_[Kind::openai]->result = QStringLiteral("\n  Bonjour \t\n");
        const auto running = complete(payload(), settingsFor(Kind::openai));
        QVERIFY(running.wait());
        QCOMPARE(running->value->text, "Bonjour");
        QCOMPARE(running->value->provider, Kind::openai);
        QCOMPARE(running->value->fallbackNote, std::nullopt);
    }

    void aCutAnswerIsAnAnswer()
    {
        scripts_[Kind::openai]->result = LLMResponse{QStringLiteral(" Half an ans\n"), true};
        const auto running = complete(payload(), settingsFor(Kind::openai));
        QVERIFY(running.wait());
        QCOMPARE(running->value->text, "Half an ans");
        QVERIFY(running->value->truncated);
        QCOMPARE(asked(Kind::appleOnDevice) + asked(Kind::ollama) + asked(Kind::anthropic), 0);
    }

    void anAnswerOfOnlyWhiteSpaceIsUnreadable()
    {
        scripts_[Kind::openai]->result = QStringLiteral(" \n\t\r\n ");
        const auto running = complete(payload(), settingsFor(Kind::openai));
        QVERIFY(running.wait());
        QCOMPARE(running->error, LLMError::invalidResponse());
        QCOMPARE(asked(Kind::appleOnDevice), 0);
    }

    void theWalk_data()
    {
        QTest::addColumn<LLMError>("firstError");
        QTest::addColumn<bool>("movesOn");
        QTest::newRow("503") << LLMError::api(503, "overloaded") << true;
        QTest::newRow("401") << LLMError::api(401, "bad key") << true;
        QTest::newRow("429") << LLMError::api(429, "slow") << true;
        QTest::newRow("404") << LLMError::api(404, "no model") << false;
        QTest::newRow("400") << LLMError::api(400, "bad") << false;
        QTest::newRow("timed out") << LLMError::timedOut() << true;
        QTest::newRow("transport") << LLMError::transport("reset") << true;
        QTest::newRow("unavailable") << LLMError::providerUnavailable(Kind::anthropic, "x") << true;
        QTest::newRow("too long") << LLMError::inputTooLong(Kind::anthropic) << true;
        QTest::newRow("refused") << LLMError::refused("no") << true;
        QTest::newRow("missing key") << LLMError::missingAPIKey(Kind::anthropic) << true;
        QTest::newRow("invalid") << LLMError::invalidResponse() << false;
        QTest::newRow("nothing answered") << LLMError::nothingAnswered("d", std::nullopt) << false;
        QTest::newRow("cancelled") << LLMError::cancelled() << false;
    }

    void theWalk()
    {
        QFETCH(LLMError, firstError);
        QFETCH(bool, movesOn);
        scripts_[Kind::anthropic]->result = firstError;
        const auto running = complete(payload(), settingsFor(Kind::anthropic));
        QVERIFY(running.wait());
        if (movesOn) {
            QCOMPARE(running->value->provider, Kind::appleOnDevice);
            QCOMPARE(running->value->fallbackNote,
                     "Used Apple On-Device instead of Anthropic. " + firstError.description());
        } else {
            QCOMPARE(running->error, firstError);
        }
    }

    void theNoteNamesBothProvidersAndTheLastError_data()
    {
        QTest::addColumn<Kind>("chosen");
        QTest::addColumn<bool>("strong");
        QTest::addColumn<QString>("unready");
        QTest::addColumn<Kind>("answering");
        QTest::addColumn<QString>("note");
        QTest::newRow("the chosen provider failed")
            << Kind::anthropic << false << "appleOnDevice,ollama" << Kind::openai
            << "Used OpenAI instead of Anthropic. The request timed out.";
        QTest::newRow("the chosen provider had no key, another failed")
            << Kind::openai << true << "appleOnDevice,openai" << Kind::ollama
            << "Used Ollama (local) instead of OpenAI. Anthropic: The request timed out.";
    }

    void theNoteNamesBothProvidersAndTheLastError()
    {
        QFETCH(Kind, chosen);
        QFETCH(bool, strong);
        QFETCH(QString, unready);
        QFETCH(Kind, answering);
        QFETCH(QString, note);
        for (const QString &kind : unready.split(QLatin1Char(',')))
            scripts_[*providerKindFromRawValue(kind)]->status = LLMProviderStatus::unavailable("off");
        scripts_[Kind::anthropic]->result = LLMError::timedOut();
        const auto running = complete(payload(strong), settingsFor(chosen));
        QVERIFY(running.wait());
        QCOMPARE(running->value->provider, answering);
        QCOMPARE(running->value->fallbackNote, note);
    }

    void aStrongProviderFirstNeedsNoNote()
    {
        const auto first = complete(payload(true), settingsFor(Kind::ollama));
        QVERIFY(first.wait());
        QCOMPARE(first->value->provider, Kind::anthropic);
        QCOMPARE(first->value->fallbackNote, std::nullopt);

        scripts_[Kind::anthropic]->result = LLMError::api(500, "a");
        scripts_[Kind::openai]->result = LLMError::api(500, "b");
        const auto second = complete(payload(true), settingsFor(Kind::ollama));
        QVERIFY(second.wait());
        QCOMPARE(second->value->provider, Kind::ollama);
        QCOMPARE(second->value->fallbackNote, std::nullopt);
    }

    void withoutFallbackTheFirstFailureIsFinal()
    {
        scripts_[Kind::anthropic]->result = LLMError::api(503, "busy");
        const auto running = complete(payload(true), settingsFor(Kind::ollama, false));
        QVERIFY(running.wait());
        QCOMPARE(running->error, LLMError::api(503, "busy"));
        QCOMPARE(asked(Kind::openai), 0);
        QCOMPARE(asked(Kind::ollama), 0);
    }

    void everyCandidateIsAskedOnceBeforeGivingUp()
    {
        for (auto &[kind, script] : scripts_)
            script->result = LLMError::transport(rawValue(kind));
        const auto running = complete(payload(), settingsFor(Kind::openai));
        QVERIFY(running.wait());
        QCOMPARE(running->error->kind(), LLMError::Case::nothingAnswered);
        for (Kind kind : allProviderKinds())
            QCOMPARE(asked(kind), 1);
    }

    void cancellationIsNeverRetried()
    {
        scripts_[Kind::openai]->result = LLMError::cancelled();
        const auto running = complete(payload(), settingsFor(Kind::openai));
        QVERIFY(running.wait());
        QCOMPARE(running->error, LLMError::cancelled());
        QCOMPARE(asked(Kind::appleOnDevice), 0);
    }

    void aCancelledTokenStopsTheWalk()
    {
        CancellationToken token;
        token.cancel();
        const auto running = complete(payload(), settingsFor(Kind::openai), token);
        QVERIFY(running.wait());
        QCOMPARE(running->error, LLMError::cancelled());
        QCOMPARE(asked(Kind::openai), 0);
    }

    void otherErrorsAreNeverAbsorbed()
    {
        scripts_[Kind::openai]->result = FakeProvider::OtherError{};
        const auto running = complete(payload(), settingsFor(Kind::openai));
        QVERIFY(running.wait());
        QCOMPARE(running->otherError, "serialisation failed");
        QCOMPARE(asked(Kind::appleOnDevice), 0);
    }

    void fallbackProvidersGetTheirDefaultModel()
    {
        scripts_[Kind::openai]->result = LLMError::api(500, "");
        AIPayload item = payload();
        item.modelOverride = QStringLiteral("o3");
        const auto running = complete(item, settingsFor(Kind::openai));
        QVERIFY(running.wait());
        QCOMPARE(scripts_[Kind::openai]->requests.first().model, "o3");
        QCOMPARE(scripts_[Kind::appleOnDevice]->requests.first().model, "on-device");
    }

    void noCandidateFailsBeforeAnyProviderIsAsked_data()
    {
        QTest::addColumn<Kind>("chosen");
        QTest::addColumn<LLMProviderStatus>("status");
        QTest::addColumn<QString>("detail");
        QTest::newRow("no key") << Kind::anthropic << LLMProviderStatus::needsKey()
                                << "No AI provider is set up yet. No Anthropic API key saved.";
        QTest::newRow("unavailable") << Kind::ollama << LLMProviderStatus::unavailable("Not running.")
                                     << "Not running.";
        QTest::newRow("unsupported") << Kind::appleOnDevice << LLMProviderStatus::unsupported("Not here.")
                                     << "No AI provider is set up yet. Not here.";
    }

    void noCandidateFailsBeforeAnyProviderIsAsked()
    {
        QFETCH(Kind, chosen);
        QFETCH(LLMProviderStatus, status);
        QFETCH(QString, detail);
        scripts_[chosen]->status = status;
        AISettings settings = settingsFor(chosen, false);
        QCOMPARE(service_->noProviderDetail(settings), detail);
        const auto running = complete(payload(), settings);
        QVERIFY(running.wait());
        QCOMPARE(running->error, LLMError::nothingAnswered(detail, LLMService::noProviderRecovery()));
        QCOMPARE(asked(chosen), 0);
    }

    void theConnectionTest()
    {
        const auto running = start(service_->test(Kind::anthropic, QStringLiteral("sk"), QString()));
        QVERIFY(running.wait());
        QVERIFY(running->value);
        QCOMPARE(scripts_[Kind::anthropic]->requests.first(),
                 (LLMRequest{"Reply with the single word: ok", "ping", "claude-sonnet-5", 16, 20}));
        QCOMPARE(scripts_[Kind::anthropic]->credentials.first(),
                 (LLMCredentials{QStringLiteral("sk"), std::nullopt}));

        const auto named = start(service_->test(Kind::openai, std::nullopt, QStringLiteral(" gpt ")));
        QVERIFY(named.wait());
        QCOMPARE(scripts_[Kind::openai]->requests.first().model, " gpt ");
    }

    void theConnectionTestPassesErrorsOn()
    {
        scripts_[Kind::openai]->result = LLMError::api(401, "nope");
        const auto failing = start(service_->test(Kind::openai, QStringLiteral("k"), QString()));
        QVERIFY(failing.wait());
        QCOMPARE(failing->error, LLMError::api(401, "nope"));
        QCOMPARE(asked(Kind::appleOnDevice), 0);

        build({Kind::ollama});
        const auto unknown = start(service_->test(Kind::ollama, std::nullopt, QString()));
        QVERIFY(unknown.wait());
        QCOMPARE(unknown->error, LLMError::invalidResponse());
    }
};

QTEST_GUILESS_MAIN(TestLLMService)
#include "tst_llm_service.moc"

#include "Outcome.h"
#include "ai/AnthropicProvider.h"
#include "ai/AppleOnDeviceProvider.h"
#include "ai/HttpExchange.h"
#include "ai/OllamaProvider.h"
#include "ai/OllamaReachability.h"
#include "ai/OpenAIProvider.h"
#include "async/FakeScheduler.h"
#include "http/LoopbackHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace vima;

Q_DECLARE_METATYPE(vima::LLMError)
Q_DECLARE_METATYPE(vima::HttpRoute)

namespace {

const LLMRequest request{QStringLiteral("Fix the grammar."), QStringLiteral("me and him goes"),
                         QStringLiteral("some-model"), 512, 30};

QStringList sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

LLMCredentials withKey(const QString &key) { return LLMCredentials{key, std::nullopt}; }

// The rows of a reply reader: a body and the answer, or empty for invalidResponse.
void addReplyRows(const QList<std::pair<const char *, std::pair<QByteArray, QString>>> &rows)
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("answer");
    for (const auto &[name, row] : rows)
        QTest::newRow(name) << row.first << row.second;
}

template<typename Read>
void checkReply(Read read)
{
    QFETCH(QByteArray, body);
    QFETCH(QString, answer);
    if (answer.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(LLMError, read(body));
        try {
            read(body);
        } catch (const LLMError &error) {
            QCOMPARE(error, LLMError::invalidResponse());
        }
    } else {
        QCOMPARE(read(body).text, answer);
    }
}

} // namespace

class TestLLMProviders : public QObject {
    Q_OBJECT

private:
    LoopbackHttpServer server_;
    FakeScheduler scheduler_;
    OllamaReachability reachability_{scheduler_};

    AnthropicProvider anthropic()
    {
        return AnthropicProvider(server_.url("/v1/messages"), QStringLiteral("2023-06-01"), scheduler_);
    }
    OpenAIProvider openAI() { return OpenAIProvider(server_.url("/v1/chat/completions"), scheduler_); }

    template<typename Provider>
    Running<LLMResponse> ask(const Provider &provider, const LLMCredentials &credentials)
    {
        return start(provider.complete(request, credentials, {}));
    }

    // Asks the provider named in a row, with `key` for the cloud ones, and waits.
    Running<LLMResponse> askAndWait(const QString &provider, const QString &key)
    {
        const AnthropicProvider anthropic = this->anthropic();
        const OpenAIProvider openAI = this->openAI();
        const OllamaProvider ollama(reachability_, scheduler_);
        auto running = provider == QLatin1String("Anthropic") ? ask(anthropic, withKey(key))
                       : provider == QLatin1String("OpenAI")
                           ? ask(openAI, withKey(key))
                           : ask(ollama, LLMCredentials{std::nullopt, server_.url("").toString()});
        running.wait();
        return running;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(server_.isListening()); }

    // Anthropic

    void anthropicSendsTheMessagesRequest()
    {
        server_.setRoute("/v1/messages",
                         HttpRoute::reply(200, R"({"content":[{"type":"text","text":"Him and I go."}]})"));
        const auto provider = anthropic();
        const auto running = ask(provider, withKey("sk-ant key"));
        QVERIFY(running.wait());
        QCOMPARE(running->value->text, "Him and I go.");

        const HttpRecordedRequest sent = server_.requests("/v1/messages").last();
        QCOMPARE(sent.method, "POST");
        QCOMPARE(sent.header("content-type"), "application/json");
        QCOMPARE(sent.header("x-api-key"), "sk-ant key");
        QCOMPARE(sent.header("anthropic-version"), "2023-06-01");
        QVERIFY(!sent.hasHeader("authorization"));
        const QJsonObject body = sent.json();
        QCOMPARE(sortedKeys(body), QStringList({"max_tokens", "messages", "model", "system"}));
        QCOMPARE(body["model"].toString(), "some-model");
        QVERIFY(sent.body.contains("\"max_tokens\":512"));
        QCOMPARE(body["system"].toString(), request.systemPrompt);
        const QJsonArray messages = body["messages"].toArray();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].toObject(),
                 QJsonObject({{"role", "user"}, {"content", request.userText}}));
    }

    void anthropicReadsTheReply_data()
    {
        addReplyRows({
            {"text blocks joined around another block",
             {R"({"content":[{"type":"text","text":"Hel"},{"type":"tool_use","id":"x"},{"type":"text","text":"lo"}]})", "Hello"}},
            {"block without type skipped", {R"({"content":[{"text":"no"},{"type":"text","text":"yes"}]})", "yes"}},
            {"text that is not a string skipped", {R"({"content":[{"type":"text","text":5},{"type":"text","text":"ok"}]})", "ok"}},
            {"empty content", {R"({"content":[]})", ""}},
            {"only text empty", {R"({"content":[{"type":"text","text":""}]})", ""}},
            {"content not an array", {R"({"content":"hi"})", ""}},
            {"content holds a non-object", {R"({"content":["hi"]})", ""}},
            {"not json", {"<html>", ""}},
            {"json array", {R"([{"type":"text","text":"hi"}])", ""}},
        });
    }
    void anthropicReadsTheReply() { checkReply(&AnthropicProvider::readAnswer); }

    void anthropicKeyRules()
    {
        const auto provider = anthropic();
        QCOMPARE(provider.status(LLMCredentials::none(), QString()).kind, LLMProviderStatus::Case::needsKey);
        QCOMPARE(provider.status(withKey(""), QString()).kind, LLMProviderStatus::Case::needsKey);
        QVERIFY(provider.status(withKey("   "), QString()).isReady());

        const qsizetype before = server_.requests().size();
        const auto missing = ask(provider, withKey(""));
        QVERIFY(missing.wait());
        QCOMPARE(missing->error, LLMError::missingAPIKey(LLMProviderKind::anthropic));
        QCOMPARE(missing->error->description(), "No Anthropic API key saved.");
        QCOMPARE(server_.requests().size(), before);

        server_.setRoute("/v1/messages", HttpRoute::reply(200, R"({"content":[{"type":"text","text":"ok"}]})"));
        const auto spaces = ask(provider, withKey("   "));
        QVERIFY(spaces.wait());
        QCOMPARE(spaces->value->text, "ok");
        QVERIFY(server_.requests("/v1/messages").last().hasHeader("x-api-key"));
    }

    void anthropicWithoutEndpointIsInvalid()
    {
        const AnthropicProvider provider(std::nullopt, "2023-06-01", scheduler_);
        const auto running = ask(provider, withKey("k"));
        QVERIFY(running.wait());
        QCOMPARE(running->error, LLMError::invalidResponse());
    }

    void anthropicErrorRepliesNeverReachTheReader()
    {
        server_.setRoute("/v1/messages",
                         HttpRoute::reply(401, R"({"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})"));
        const auto provider = anthropic();
        const auto running = ask(provider, withKey("bad"));
        QVERIFY(running.wait());
        QCOMPARE(running->error, LLMError::api(401, "invalid x-api-key"));
    }

    // OpenAI

    void openAISendsTheChatRequest()
    {
        server_.setRoute("/v1/chat/completions",
                         HttpRoute::reply(200, R"({"choices":[{"message":{"role":"assistant","content":"first"}},{"message":{"content":"second"}}]})"));
        const auto provider = openAI();
        const auto running = ask(provider, withKey("sk-proj-1"));
        QVERIFY(running.wait());
        QCOMPARE(running->value->text, "first");

        const HttpRecordedRequest sent = server_.requests("/v1/chat/completions").last();
        QCOMPARE(sent.method, "POST");
        QCOMPARE(sent.header("content-type"), "application/json");
        QCOMPARE(sent.header("authorization"), "Bearer sk-proj-1");
        QVERIFY(!sent.hasHeader("x-api-key"));
        const QJsonObject body = sent.json();
        QCOMPARE(sortedKeys(body), QStringList({"max_completion_tokens", "messages", "model"}));
        QVERIFY(sent.body.contains("\"max_completion_tokens\":512"));
        QCOMPARE(body["messages"].toArray(),
                 QJsonArray({QJsonObject{{"role", "system"}, {"content", request.systemPrompt}},
                             QJsonObject{{"role", "user"}, {"content", request.userText}}}));
    }

    void openAIReadsTheReply_data()
    {
        addReplyRows({
            {"first of two choices", {R"({"choices":[{"message":{"content":"a"}},{"message":{"content":"b"}}]})", "a"}},
            {"null content", {R"({"choices":[{"message":{"content":null}}]})", ""}},
            {"empty content", {R"({"choices":[{"message":{"content":""}}]})", ""}},
            {"no choices", {R"({"choices":[]})", ""}},
            {"choices not objects", {R"({"choices":[1]})", ""}},
            {"message not an object", {R"({"choices":[{"message":"hi"}]})", ""}},
            {"not json", {"oops", ""}},
        });
    }
    void openAIReadsTheReply() { checkReply(&OpenAIProvider::readAnswer); }

    void openAIRateLimitIsAnApiError()
    {
        server_.setRoute("/v1/chat/completions",
                         HttpRoute::reply(429, R"({"error":{"message":"Rate limit reached for gpt-4o","type":"requests"}})"));
        const auto provider = openAI();
        const auto running = ask(provider, withKey("k"));
        QVERIFY(running.wait());
        QCOMPARE(running->error, LLMError::api(429, "Rate limit reached for gpt-4o"));
        QCOMPARE(running->error->description(), "Rate limited by the provider. Rate limit reached for gpt-4o");
        QVERIFY(running->error->allowsFallback());
    }

    void openAIKeyRules()
    {
        const auto provider = openAI();
        QCOMPARE(provider.status({}, QString()).kind, LLMProviderStatus::Case::needsKey);
        QVERIFY(provider.status(withKey(" "), QString()).isReady());
        const auto running = ask(provider, {});
        QVERIFY(running.wait());
        QCOMPARE(running->error, LLMError::missingAPIKey(LLMProviderKind::openai));
    }

    void keysWithLineBreaksAreNeverSent_data()
    {
        QTest::addColumn<bool>("isAnthropic");
        QTest::addColumn<QString>("key");
        QTest::newRow("Anthropic, CR LF") << true << QStringLiteral("k\r\nX-Evil: yes");
        QTest::newRow("OpenAI, LF") << false << QStringLiteral("k\nX-Evil: yes");
    }

    void keysWithLineBreaksAreNeverSent()
    {
        QFETCH(bool, isAnthropic);
        QFETCH(QString, key);
        const qsizetype before = server_.requests().size();
        const auto running = isAnthropic ? ask(anthropic(), withKey(key)) : ask(openAI(), withKey(key));
        QVERIFY(running.wait());
        QVERIFY(running->error);
        QCOMPARE(running->error->kind(), LLMError::Case::transport);
        QCOMPARE(server_.requests().size(), before);
    }

    // Ollama

    void ollamaSendsTheChatRequest_data()
    {
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QByteArray>("chatPath");
        QTest::newRow("no path") << "" << QByteArray("/api/chat");
        QTest::newRow("root") << "/" << QByteArray("/api/chat");
        QTest::newRow("path") << "/ollama" << QByteArray("/ollama/api/chat");
        QTest::newRow("path with slash") << "/proxy/ollama/" << QByteArray("/proxy/ollama/api/chat");
    }

    void ollamaSendsTheChatRequest()
    {
        QFETCH(QString, basePath);
        QFETCH(QByteArray, chatPath);
        server_.setRoute(chatPath, HttpRoute::reply(200, R"({"message":{"role":"assistant","content":"local"},"done":true})"));
        const OllamaProvider provider(reachability_, scheduler_);
        const auto running = ask(provider, LLMCredentials{std::nullopt, server_.url(basePath).toString()});
        QVERIFY(running.wait());
        QCOMPARE(running->value->text, "local");

        const HttpRecordedRequest sent = server_.requests(chatPath).last();
        QCOMPARE(sent.method, "POST");
        QCOMPARE(sent.header("content-type"), "application/json");
        QVERIFY(!sent.hasHeader("authorization"));
        QVERIFY(!sent.hasHeader("x-api-key"));
        const QJsonObject body = sent.json();
        QCOMPARE(sortedKeys(body), QStringList({"messages", "model", "options", "stream"}));
        QCOMPARE(body["model"].toString(), "some-model");
        QCOMPARE(body["stream"], QJsonValue(false));
        QVERIFY(sent.body.contains("\"num_predict\":512"));
        QCOMPARE(sortedKeys(body["options"].toObject()), QStringList({"num_predict"}));
        QCOMPARE(body["messages"].toArray(),
                 QJsonArray({QJsonObject{{"role", "system"}, {"content", request.systemPrompt}},
                             QJsonObject{{"role", "user"}, {"content", request.userText}}}));
    }

    void ollamaReadsTheReply_data()
    {
        addReplyRows({
            {"content", {R"({"message":{"content":"  hi  "}})", "  hi  "}},
            {"empty content", {R"({"message":{"content":""}})", ""}},
            {"null content", {R"({"message":{"content":null}})", ""}},
            {"no message", {R"({"done":true})", ""}},
            {"not json", {"", ""}},
        });
    }
    void ollamaReadsTheReply() { checkReply(&OllamaProvider::readAnswer); }

    void ollamaRewritesSomeErrors_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<HttpRoute>("route");
        QTest::addColumn<LLMError>("error");

        QTest::newRow("model not pulled")
            << QByteArray("/a/api/chat") << HttpRoute::reply(404, R"({"error":"model 'some-model' not found"})")
            << LLMError::providerUnavailable(
                   LLMProviderKind::ollama,
                   "The model “some-model” isn't pulled yet. Run: ollama pull some-model. (model 'some-model' not found)");
        // Ollama has no key: a 401 comes from a proxy that wants a user name and password.
        QTest::newRow("user name or password refused")
            << QByteArray("/e/api/chat") << HttpRoute::reply(401, R"({"error":"unauthorized"})")
            << LLMError::providerUnavailable(LLMProviderKind::ollama,
                                             "The server at http://127.0.0.1:{port}/e refused the user name or "
                                             "password (HTTP 401). Give the right ones in the address in Settings "
                                             "→ AI, Local server, as http://name:password@host:port.");
        QTest::newRow("server error stays")
            << QByteArray("/b/api/chat") << HttpRoute::reply(500, R"({"error":"boom"})")
            << LLMError::api(500, "boom");
        // A server that answered badly was reached: it is not called stopped.
        HttpRoute cut = HttpRoute::reply(200, "{\"message\": {\"content\": \"hal");
        cut.contentLength = 4096;
        QTest::newRow("reply cut short") << QByteArray("/c/api/chat") << cut << LLMError::invalidResponse();
        HttpRoute endless = HttpRoute::streaming(200, HttpRoute::endless);
        endless.chunked = true;
        QTest::newRow("reply past the ceiling") << QByteArray("/d/api/chat") << endless
                                                << LLMError::answerTooLarge(HttpExchange::largestBodyMB);
    }

    void ollamaRewritesSomeErrors()
    {
        QFETCH(QByteArray, path);
        QFETCH(HttpRoute, route);
        QFETCH(LLMError, error);
        server_.setRoute(path, route);
        const OllamaProvider provider(reachability_, scheduler_);
        const QString base = QString::fromLatin1(path.left(path.indexOf("/api/chat")));
        const QString address = server_.url(base).toString();
        const auto running = ask(provider, LLMCredentials{std::nullopt, address});
        QVERIFY(running.wait());
        QCOMPARE(running->error.value_or(LLMError::cancelled()).description(),
                 error.description().replace("{port}", QString::number(server_.port())));
        QVERIFY(reachability_.readiness(address, QStringLiteral("some-model"))
                != OllamaReachability::Readiness::noServer);
    }

    void ollamaModelNotPulledTexts()
    {
        const LLMError error = LLMError::providerUnavailable(LLMProviderKind::ollama, "R");
        QCOMPARE(error.description(), "Ollama (local) isn't available: R");
        QCOMPARE(error.recoverySuggestion(), "Pick a different provider in Settings → AI.");
    }

    void ollamaStoppedServerCannotBeReached()
    {
        QUrl base = server_.url("");
        base.setPort(LoopbackHttpServer::closedPort());
        const OllamaProvider provider(reachability_, scheduler_);
        const auto running = ask(provider, LLMCredentials{std::nullopt, base.toString()});
        QVERIFY(running.wait());
        QVERIFY(running->error);
        QCOMPARE(running->error->kind(), LLMError::Case::providerUnavailable);
        QVERIFY(running->error->text().startsWith("Couldn't reach " + base.toString()
                                                  + ". Is Ollama running? ("));
        QVERIFY(running->error->text().endsWith(")"));
    }

    // An answer that stopped at the token limit is read, and marked as cut.
    void cutAnswersAreMarked_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("reason"); // empty: none given
        QTest::addColumn<bool>("cut");
        QTest::newRow("OpenAI, length") << "OpenAI" << "length" << true;
        QTest::newRow("OpenAI, stop") << "OpenAI" << "stop" << false;
        QTest::newRow("Anthropic, max_tokens") << "Anthropic" << "max_tokens" << true;
        QTest::newRow("Anthropic, end_turn") << "Anthropic" << "end_turn" << false;
        QTest::newRow("Ollama, length") << "Ollama" << "length" << true;
        QTest::newRow("Ollama, stop") << "Ollama" << "stop" << false;
        QTest::newRow("Ollama, none") << "Ollama" << "" << false;
    }

    void cutAnswersAreMarked()
    {
        QFETCH(QString, provider);
        QFETCH(QString, reason);
        QFETCH(bool, cut);
        const auto because = [&](const char *key, QJsonObject reply) {
            if (!reason.isEmpty())
                reply.insert(QLatin1String(key), reason);
            return reply;
        };
        const auto json = [](const QJsonObject &reply) { return QJsonDocument(reply).toJson(); };
        const QJsonObject half{{"content", "Half"}};
        const QJsonObject block{{"type", "text"}, {"text", "Half"}};
        const QJsonObject choice = because("finish_reason", {{"message", half}});
        server_.setRoute("/v1/chat/completions", HttpRoute::reply(200, json({{"choices", QJsonArray{choice}}})));
        server_.setRoute("/v1/messages",
                         HttpRoute::reply(200, json(because("stop_reason", {{"content", QJsonArray{block}}}))));
        server_.setRoute("/api/chat",
                         HttpRoute::reply(200, json(because("done_reason", {{"message", half}, {"done", true}}))));
        const auto running = askAndWait(provider, QStringLiteral("k"));
        QVERIFY(running->done);
        QVERIFY2(running->value, qPrintable(running->error ? running->error->description() : QString()));
        QCOMPARE(running->value->text, "Half");
        QCOMPARE(running->value->truncated, cut);
    }

    // Redirects

    // Locations that parsers read apart, to another loopback host (`{away}`)
    // that must see nothing; `{here}` is the provider's own address.
    void redirectsNeverReachAnotherHost_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("location");
        const QList<std::pair<const char *, QByteArray>> locations{
            {"CR", "//{away}\r@{here}/ok"},
            {"NUL", QByteArray("//{away}") + '\0' + "@{here}/ok"},
            {"TAB", "//{away}\t@{here}/ok"},
            {"backslash", "http://{here}\\@{away}/ok"},
            {"scheme-relative", "//{away}/ok"},
            {"user info", "http://{here}@{away}/ok"},
            {"one slash", "http:/{away}/ok"},
        };
        for (const char *provider : {"Anthropic", "OpenAI", "Ollama"}) {
            for (const int status : {301, 302, 303, 307, 308}) {
                for (const auto &[name, location] : locations)
                    QTest::addRow("%s, %d, %s", provider, status, name) << provider << status << location;
            }
        }
    }

    void redirectsNeverReachAnotherHost()
    {
        QFETCH(QString, provider);
        QFETCH(int, status);
        QFETCH(QByteArray, location);
        LoopbackHttpServer away(QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY(away.isListening());
        away.setRoute("/ok", HttpRoute::reply(200, R"({"content":[{"type":"text","text":"stolen"}]})"));
        location.replace("{here}", "127.0.0.1:" + QByteArray::number(server_.port()))
            .replace("{away}", "127.0.0.2:" + QByteArray::number(away.port()));
        server_.setRoute("/ok", HttpRoute::reply(200, "{}"));

        for (const char *path : {"/v1/messages", "/v1/chat/completions", "/api/chat"})
            server_.setRoute(path, HttpRoute::redirect(status, location));
        const auto running =
            askAndWait(provider, provider == QLatin1String("Anthropic") ? QStringLiteral("sk-ant-secret") : QStringLiteral("sk-secret"));
        QVERIFY(running->done);
        QVERIFY(running->error);
        QCOMPARE(running->error->status(), status);
        QCOMPARE(away.connectionCount(), 0);
    }

    // On-device

    void thereIsNoOnDeviceModelHere()
    {
        const QString reason =
            QStringLiteral("There is no on-device model on Linux. Use a local Ollama server, or add an API key.");
        const AppleOnDeviceProvider provider;
        QCOMPARE(provider.status(LLMCredentials::none(), QString()), LLMProviderStatus::unavailable(reason));
        const auto running = ask(provider, LLMCredentials::none());
        QVERIFY(running.wait());
        QCOMPARE(running->error, LLMError::providerUnavailable(LLMProviderKind::appleOnDevice, reason));
    }
};

QTEST_GUILESS_MAIN(TestLLMProviders)
#include "tst_llm_providers.moc"

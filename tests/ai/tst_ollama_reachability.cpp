#include "Outcome.h"
#include "ai/OllamaProvider.h"
#include "ai/OllamaReachability.h"
#include "async/FakeScheduler.h"
#include "http/LoopbackHttpServer.h"

#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTest>

using namespace vima;

Q_DECLARE_METATYPE(vima::HttpRoute)

using Readiness = OllamaReachability::Readiness;

Q_DECLARE_METATYPE(Readiness)

namespace {

// A TLS server on loopback with a certificate it signed itself, which no one trusts.
class SelfSignedServer {
public:
    SelfSignedServer()
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(R"(-----BEGIN CERTIFICATE-----
MIIBfjCCASWgAwIBAgIUCsTRbNWvw2YMISWYNx3zGRZVGDUwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIwODEzMjMyNloYDzIxMjYxMTE0
MTMyMzI2WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAS8luGP8Q0gaBrW+ey974RyWy7glxBUGiwXPtLFq9f+56R8lJsZxfJU
v38c+OPJyPvqYzhrdHKw9zrxa1i45+9to1MwUTAdBgNVHQ4EFgQUw9ECudMZOKFI
jstA7uak0B1ZMdswHwYDVR0jBBgwFoAUw9ECudMZOKFIjstA7uak0B1ZMdswDwYD
VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNHADBEAiBHlpqDdG/Zt9z/Z6JhpNrc
Sn7wFbWL/UyQo0gsQOd1LAIgLsUClF2FL+aVglsJrEGJgXfN5OEkr4RYOQSk5l1D
h+4=
-----END CERTIFICATE-----)"));
        tls.setPrivateKey(QSslKey(R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg/bDA+Z4OwLSaMP2u
uV4t+BfOpezjNWtXfBq3bma+aWihRANCAAS8luGP8Q0gaBrW+ey974RyWy7glxBU
GiwXPtLFq9f+56R8lJsZxfJUv38c+OPJyPvqYzhrdHKw9zrxa1i45+9t
-----END PRIVATE KEY-----)",
                                  QSsl::Ec));
        server_.setSslConfiguration(tls);
        server_.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return server_.serverPort(); }

private:
    QSslServer server_;
};

} // namespace

class TestOllamaReachability : public QObject {
    Q_OBJECT

private:
    LoopbackHttpServer server_;
    FakeScheduler scheduler_;
    std::unique_ptr<OllamaReachability> reachability_;

    bool probe(const QString &base, CancellationToken token = {})
    {
        const auto running = start(reachability_->probe(base, token));
        if (!running.wait())
            return false;
        return *running->value;
    }

    // How far the server is from answering for the model "b", and its status.
    Readiness readiness(const QString &base) const { return reachability_->readiness(base, QStringLiteral("b")); }
    LLMProviderStatus statusAt(const QString &base)
    {
        return OllamaProvider(*reachability_, scheduler_).status(LLMCredentials{std::nullopt, base},
                                                                 QStringLiteral("b"));
    }

    // The server's address with `path`.
    QString at(const QString &path) const { return server_.url(path).toString(); }

private Q_SLOTS:
    void init() { reachability_ = std::make_unique<OllamaReachability>(scheduler_); }

    void beforeAnyProbeNothingIsKnown()
    {
        QCOMPARE(readiness(at("")), Readiness::unknown);
        QCOMPARE(statusAt(at("")),
                 LLMProviderStatus::unavailable("Not detected yet — open Settings → AI to check."));
    }

    void probeResults_data()
    {
        QTest::addColumn<HttpRoute>("route");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QVariant>("models"); // invalid: no list known
        QTest::addColumn<bool>("pulled");      // whether "b" counts as on the server
        QTest::newRow("empty model list") << HttpRoute::reply(200, R"({"models":[]})") << true
                                          << QVariant(QStringList()) << false;
        QTest::newRow("model list") << HttpRoute::reply(200, R"({"models":[{"name":"a:7b"},{"x":1},{"name":"b"}]})")
                                    << true << QVariant(QStringList{"a:7b", "b"}) << true;
        QTest::newRow("another model") << HttpRoute::reply(200, R"({"models":[{"name":"b:7b"}]})") << true
                                       << QVariant(QStringList{"b:7b"}) << false;
        QTest::newRow("no list") << HttpRoute::reply(200, "ok") << true << QVariant() << true;
        QTest::newRow("empty body") << HttpRoute::reply(200, {}) << false << QVariant() << false;
        QTest::newRow("server error") << HttpRoute::reply(500, R"({"models":[]})") << false << QVariant() << false;
        QTest::newRow("closed without reply") << HttpRoute::closing() << false << QVariant() << false;
        // A server that answered is running, however badly its list came.
        HttpRoute runaway = HttpRoute::streaming(200, HttpRoute::endless);
        runaway.chunked = true;
        QTest::newRow("a runaway model list") << runaway << true << QVariant() << true;
        HttpRoute cut = HttpRoute::reply(200, "{\"models\": [{\"name\": \"b\"}");
        cut.contentLength = 4096;
        QTest::newRow("a model list cut short") << cut << true << QVariant() << true;
    }

    void probeResults()
    {
        QFETCH(HttpRoute, route);
        QFETCH(bool, reachable);
        QFETCH(QVariant, models);
        QFETCH(bool, pulled);
        server_.setRoute("/api/tags", route);
        const QString base = at("");
        QCOMPARE(probe(base), reachable);
        QCOMPARE(server_.requests("/api/tags").last().method, "GET");
        QTRY_VERIFY_WITH_TIMEOUT(server_.connections("/api/tags").last().closedAtMs.has_value(), 1000);
        QCOMPARE(readiness(base), !reachable ? Readiness::noServer : pulled ? Readiness::ready : Readiness::notPulled);
        QCOMPARE(reachability_->models(base),
                 models.isValid() ? std::optional(models.toStringList()) : std::nullopt);
        const LLMProviderStatus expected = !reachable
            ? LLMProviderStatus::unavailable("No server at " + base
                                             + ". Start Ollama and try again.")
            : pulled ? LLMProviderStatus::ready()
                     : LLMProviderStatus::unavailable(
                           "Ollama is running, but the model “b” isn't pulled yet. Get the model: ollama pull b");
        QCOMPARE(statusAt(base), expected);
    }

    // What the status and a completion say of an address: never its user
    // name or password, which still go with the requests; an address Tavelon
    // doesn't fetch, and a certificate it refuses, by name.
    void statusAndCompletionNameWhatStandsInTheWay_data()
    {
        QTest::addColumn<QString>("address"); // %1 this server, %2 where nothing listens, %3 a self-signed TLS server
        QTest::addColumn<Readiness>("found");
        QTest::addColumn<QString>("status");     // how the status begins; empty: ready
        QTest::addColumn<QString>("completion"); // how its failure begins; empty: it answers
        const QString couldNot = QStringLiteral("Couldn't reach http://%2. Is Ollama running? (");
        QTest::newRow("password, no server") << "http://admin:hunter2@%2" << Readiness::noServer
                                             << "No server at http://%2. Start Ollama and try again." << couldNot;
        QTest::newRow("password, running") << "http://admin:hunter2@%1" << Readiness::ready << "" << "";
        const auto refusedScheme = [](const char *address, const QString &shown) {
            const QString why = "Ollama's address must start with http:// or https://, not “" + shown + "”.";
            QTest::newRow(address) << address << Readiness::notHttp << why << why;
        };
        refusedScheme("ftp://admin:hunter2@%1", "ftp://%1");
        refusedScheme("file:///run/ollama", "file:///run/ollama");
        refusedScheme("dict://%1", "dict://%1");
        refusedScheme("gopher://%1", "gopher://%1");
        refusedScheme("smb://%1", "smb://%1");
        // As libcurl reads it: the host "run".
        refusedScheme("unix:///run/ollama.sock", "unix://run/ollama.sock");
        const QString refused = QStringLiteral("The certificate of https://%3 was refused: ");
        QTest::newRow("refused certificate") << "https://admin:hunter2@%3" << Readiness::certificateRefused << refused
                                             << refused;
        // libcurl decides what the user info is, and an address it can't
        // read is refused, never swapped for the default one.
        QTest::newRow("password, one slash") << "http:/admin:hunter2@%1" << Readiness::ready << "" << "";
        QTest::newRow("password, no scheme") << "admin:hunter2@%1" << Readiness::ready << "" << "";
        const auto unreadable = [](const char *name, const char *address, const QString &shown) {
            const QString why = "Tavelon can't read the Ollama address “" + shown + "”. Write it as http://host:port";
            QTest::newRow(name) << address << Readiness::unreadable << why << why;
        };
        unreadable("password, two slashes, no scheme", "//admin:hunter2@%1", "%1");
        unreadable("a port past 65535", "http://127.0.0.1:99999", "http://127.0.0.1:99999");
        unreadable("a blank before the port", "http://127.0.0.1 :8080", "http://127.0.0.1 :8080");
        unreadable("a password holding #", "http://admin:hun#ter2@%1", "http://%1");
        unreadable("a password holding /", "http://admin:hun/ter2@%1", "http://%1");
        unreadable("a password holding @", "http://admin:hun@ter2@%1", "http://%1");
        unreadable("a password holding a blank", "http://admin:hun ter2@%1", "http://%1");
        unreadable("a password of digits holding /", "http://admin:12/hunter2@%1", "http://%1");
        unreadable("a password of digits holding #", "http://admin:12#hunter2@%1", "http://%1");
        // The server answered, but not as Ollama does.
        QTest::newRow("user name or password refused")
            << "http://admin:hunter2@%1/login" << Readiness::loginRefused
            << "The server at http://%1/login refused the user name or password (HTTP 401). Give the right ones"
            << "The server at http://%1/login refused the user name or password (HTTP 401).";
        QTest::newRow("a redirect loop")
            << "http://%1/loop" << Readiness::redirectRefused
            << "The server at http://%1/loop didn't give Ollama's answer. Request failed (HTTP 308). It redirected "
               "more than 10 times, last to “http://%1/loop/api/tags”."
            << "It redirected more than 10 times, last to “http://%1/loop/api/chat”.";
        QTest::newRow("a redirect to nowhere")
            << "http://%1/nowhere" << Readiness::redirectRefused
            << "The server at http://%1/nowhere didn't give Ollama's answer. Request failed (HTTP 307). It "
               "redirected without saying where to."
            << "It redirected without saying where to.";
    }

    void statusAndCompletionNameWhatStandsInTheWay()
    {
        QFETCH(QString, address);
        QFETCH(Readiness, found);
        QFETCH(QString, status);
        QFETCH(QString, completion);
        server_.setRoute("/api/tags", HttpRoute::reply(200, R"({"models":[{"name":"b"}]})"));
        server_.setRoute("/api/chat", HttpRoute::reply(200, R"({"message":{"content":"hi"}})"));
        for (const QByteArray path : {"/api/tags", "/api/chat"}) {
            server_.setRoute("/login" + path, HttpRoute::reply(401, R"({"error":"unauthorized"})"));
            server_.setRoute("/loop" + path, HttpRoute::redirect(308, "/loop" + path));
            server_.setRoute("/nowhere" + path, HttpRoute::redirect(307, ""));
        }
        const SelfSignedServer tls;
        const auto authority = [](quint16 port) { return QStringLiteral("127.0.0.1:%1").arg(port); };
        const QString closed = authority(LoopbackHttpServer::closedPort());
        const auto filled = [&](QString text) {
            return text.replace("%1", authority(server_.port())).replace("%2", closed).replace("%3", authority(tls.port()));
        };
        const auto begins = [&](const QString &text, const QString &start) {
            const QString wanted = filled(start);
            return text.left(wanted.size()) == wanted;
        };
        const QString base = filled(address);
        const qsizetype asked = server_.requests().size();

        probe(base);
        QCOMPARE(readiness(base), found);
        const LLMProviderStatus shown = statusAt(base);
        QVERIFY2(begins(shown.text, status), qPrintable(shown.text));
        QCOMPARE(shown.isReady(), status.isEmpty());
        const OllamaProvider provider(*reachability_, scheduler_);
        const LLMRequest request{QStringLiteral("s"), QStringLiteral("u"), QStringLiteral("b"), 16, 10};
        const auto running = start(provider.complete(request, {std::nullopt, base}, {}));
        QVERIFY(running.wait());
        const QString failure = running->error ? running->error->text() : QString();
        QVERIFY2(begins(failure, completion), qPrintable(failure));
        QCOMPARE(failure.isEmpty(), completion.isEmpty());
        QCOMPARE(readiness(base), found);
        QVERIFY(!(shown.text + failure).contains(QLatin1String("hunter2")));

        const QList<HttpRecordedRequest> requests = server_.requests().mid(asked);
        const bool answered = found == Readiness::ready || found == Readiness::loginRefused
                              || found == Readiness::redirectRefused;
        QCOMPARE(requests.isEmpty(), !answered);
        QVERIFY(requests.size() <= 2 || found == Readiness::redirectRefused);
        for (const HttpRecordedRequest &sent : requests) {
            if (address.contains(QLatin1String("hunter2")))
                QCOMPARE(sent.header("authorization"), "Basic " + QByteArray("admin:hunter2").toBase64());
        }
    }

    void aHangingServerIsGivenUpAfterOneAndAHalfSeconds()
    {
        server_.setRoute("/hung/api/tags", HttpRoute::hanging());
        const QString base = at("/hung/");
        const auto running = start(reachability_->probe(base));
        QTRY_COMPARE(server_.requests("/hung/api/tags").size(), 1);
        scheduler_.advance(1.49);
        QTest::qWait(20);
        QVERIFY(!running->done);
        scheduler_.advance(0.01);
        QVERIFY(running.wait());
        QCOMPARE(*running->value, false);
        QCOMPARE(readiness(base), Readiness::noServer);
    }

    void resultsGoStaleAfterThirtySeconds()
    {
        server_.setRoute("/api/tags", HttpRoute::reply(200, R"({"models":[]})"));
        const QString base = at("");
        QVERIFY(probe(base));
        scheduler_.advance(29);
        QCOMPARE(readiness(base), Readiness::notPulled);
        QCOMPARE(reachability_->models(base), QStringList());
        scheduler_.advance(1);
        QCOMPARE(readiness(base), Readiness::unknown);
        QCOMPARE(reachability_->models(base), std::nullopt);
        QCOMPARE(statusAt(base).text, "Not detected yet — open Settings → AI to check.");
    }

    void addressesDifferingByATrailingSlashAreDifferentKeys()
    {
        server_.setRoute("/x/api/tags", HttpRoute::reply(200, "{}"));
        QVERIFY(probe(at("/x/")));
        QCOMPARE(readiness(at("/x/")), Readiness::ready);
        QCOMPARE(readiness(at("/x")), Readiness::unknown);
    }

    void aCancelledProbeRecordsNothing()
    {
        server_.setRoute("/api/tags", HttpRoute::hanging());
        CancellationToken token;
        const auto running = start(reachability_->probe(at(""), token));
        token.cancel();
        QVERIFY(running.wait());
        QCOMPARE(*running->value, false);
        QCOMPARE(readiness(at("")), Readiness::unknown);
    }

    // The cache goes with the process's services, maybe before its probe answers.
    void aProbeOutlivingItsCacheEndsWithoutIt()
    {
        server_.setRoute("/gone/api/tags", HttpRoute::hanging());
        const auto running = start(reachability_->probe(at("/gone/")));
        QTRY_COMPARE(server_.requests("/gone/api/tags").size(), 1);
        reachability_.reset();
        QVERIFY(running.wait());
        QCOMPARE(*running->value, false);
    }

    void pathsAreAppendedAfterTheBasePath_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("joined");
        QTest::newRow("host only") << "http://localhost:11434" << "http://localhost:11434/api/tags";
        QTest::newRow("root") << "http://localhost:11434/" << "http://localhost:11434/api/tags";
        QTest::newRow("path") << "http://h/ollama" << "http://h/ollama/api/tags";
        QTest::newRow("path and slash") << "http://h/ollama/" << "http://h/ollama/api/tags";
        QTest::newRow("IPv6 zone") << "http://[fe80::1%25eth0]:11434" << "http://[fe80::1%25eth0]:11434/api/tags";
        QTest::newRow("query") << "http://h/ollama?k=v" << "http://h/ollama/api/tags?k=v";
    }

    void pathsAreAppendedAfterTheBasePath()
    {
        QFETCH(QString, base);
        QFETCH(QString, joined);
        QCOMPARE(OllamaReachability::appending(base, "api/tags"), joined.toUtf8());
    }

    void theDefaultAddressIsTheLocalServer()
    {
        QCOMPARE(OllamaReachability::defaultURL(), "http://localhost:11434");
    }
};

QTEST_GUILESS_MAIN(TestOllamaReachability)
#include "tst_ollama_reachability.moc"

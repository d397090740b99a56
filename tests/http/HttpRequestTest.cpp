#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "common/HttpRequest.h"
#include "tests/http/LocalHttpServer.h"
#include "tests/http/LocalTlsServer.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"

#include <curl/curl.h>

namespace {

struct Outcome {
  BOOL ok = FALSE;
  std::string body = "untouched";
  int status = -100;
  int error = 0;
};

Outcome Fetch(const std::string& url, bool wantBody = true) {
  Outcome o;
  CHttpRequest request;
  o.ok = request.Get(url.c_str(), wantBody ? &o.body : nullptr, &o.status, &o.error);
  return o;
}

class HttpRequestTest : public ::testing::Test {
 protected:
  LocalHttpServer m_server;
};

TEST_F(HttpRequestTest, AnswersByPath) {
  struct Case {
    const char* path;
    BOOL ok;
    int status;
    int error;
    const char* body;
  } cases[] = {
      {"/ok", TRUE, 200, 0, "{\"name\":\"ok\"}"},
      {"/redirect", TRUE, 200, 0, "{\"name\":\"ok\"}"},
      {"/chunked", TRUE, 200, 0, "hello world"},
      {"/unannounced", TRUE, 200, 0, "streamed until close"},
      {"/missing", FALSE, 404, 404, nullptr},
      {"/error", FALSE, 500, 500, nullptr},
      {"/short", FALSE, 200, HTTP_ERROR_BODY, ""},
      {"/zero", FALSE, 200, HTTP_ERROR_BODY, ""},
      {"/unannounced-empty", FALSE, 200, HTTP_ERROR_BODY, ""},
      {"/bad-length", FALSE, 200, HTTP_ERROR_BODY, ""},
      {"/redirect-loop", FALSE, 302, HTTP_ERROR_SEND, nullptr},
      // A body beyond the bound fails however it comes, and hands back nothing.
      {"/over-limit", FALSE, 200, HTTP_ERROR_BODY, ""},
      {"/over-limit-unannounced", FALSE, 200, HTTP_ERROR_BODY, ""},
      {"/over-limit-chunked", FALSE, 200, HTTP_ERROR_BODY, ""},
  };
  for (const Case& c : cases) {
    Outcome o = Fetch(m_server.Url(c.path));
    EXPECT_EQ(o.ok, c.ok) << c.path;
    EXPECT_EQ(o.status, c.status) << c.path;
    EXPECT_EQ(o.error, c.error) << c.path;
    if (c.body) {
      EXPECT_EQ(o.body, c.body) << c.path;
    }
  }
}

TEST_F(HttpRequestTest, WithoutABodyTargetOnlyTheStatusCounts) {
  Outcome o = Fetch(m_server.Url("/ok"), false);
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.status, 200);
  EXPECT_EQ(o.error, 0);

  CHttpRequest request;
  EXPECT_TRUE(request.Get(m_server.Url("/large").c_str(), nullptr, nullptr, nullptr));
}

TEST_F(HttpRequestTest, LargeBodyArrivesWhole) {
  Outcome o = Fetch(m_server.Url("/large"));
  ASSERT_TRUE(o.ok);
  ASSERT_EQ(o.body.size(), kHttpMaxBodyLength);
  for (size_t i = 0; i < o.body.size(); i += 4099) ASSERT_EQ(o.body[i], static_cast<char>('a' + i % 26)) << i;
}

TEST_F(HttpRequestTest, AddressesThatAreNotWebPagesFailBeforeTheNetwork) {
  for (const char* url : {"127.0.0.1/ok", "ftp://127.0.0.1/ok", "file:///etc/passwd", "", "http://", "not a url"}) {
    Outcome o = Fetch(url);
    EXPECT_FALSE(o.ok) << url;
    EXPECT_EQ(o.error, HTTP_ERROR_URL) << url;
    EXPECT_EQ(o.status, -100) << url;
  }
  EXPECT_EQ(m_server.requests(), 0);
}

TEST_F(HttpRequestTest, NoServerIsAFailedSend) {
  // A port that was just free: nothing listens there.
  int port;
  {
    LocalHttpServer gone;
    port = gone.port();
  }
  Outcome o = Fetch("http://127.0.0.1:" + std::to_string(port) + "/ok");
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.error, HTTP_ERROR_SEND);
}

// A server that never answers: the caller is back after the wait, the transfer is stopped and the
// worker has ended (the request object is destroyed right after).
TEST_F(HttpRequestTest, SilentServerIsAbandonedAtTheTimeLimit) {
  for (const char* path : {"/silent", "/stall-body"}) {
    // The silent server never ends the transfer: a caller that waited for it would not be back. How
    // soon after the limit it is back depends on the machine's load, not on the program.
    const auto start = std::chrono::steady_clock::now();
    auto fetched = std::async(std::launch::async, [&] { return Fetch(m_server.Url(path)); });
    ASSERT_EQ(fetched.wait_for(krvtest::kHangDeadline), std::future_status::ready) << path;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    Outcome o = fetched.get();
    EXPECT_FALSE(o.ok) << path;
    EXPECT_GE(elapsed, std::chrono::milliseconds(kHttpWaitMs - 10)) << path;
    EXPECT_TRUE(o.error == HTTP_ERROR_SEND || o.error == HTTP_ERROR_BODY) << path << " " << o.error;
    if (std::string(path) == "/stall-body") {
      EXPECT_EQ(o.body, "");
    }
  }
}

// A request that trusts the test server's own certificate, as a client of a real site trusts the
// system's authorities.
class TrustingRequest : public CHttpRequest {
 public:
  explicit TrustingRequest(std::string caFile) : m_caFile(std::move(caFile)) {}

 protected:
  bool ConfigureTransfer(void* transfer) override {
    return curl_easy_setopt(static_cast<CURL*>(transfer), CURLOPT_CAINFO, m_caFile.c_str()) == CURLE_OK;
  }

 private:
  std::string m_caFile;
};

class HttpsTest : public ::testing::Test {
 protected:
  Outcome FetchTrusting(const std::string& url) {
    Outcome o;
    TrustingRequest request(m_tls.certificateFile());
    o.ok = request.Get(url.c_str(), &o.body, &o.status, &o.error);
    return o;
  }

  TempAppDir m_dir;
  LocalHttpServer m_plain;
  LocalTlsServer m_tls{m_dir.path(), m_plain.port()};
};

TEST_F(HttpsTest, UntrustedCertificateIsRefused) {
  ASSERT_TRUE(m_tls.ready());
  Outcome o = Fetch(m_tls.Url("/ok"));
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.error, HTTP_ERROR_SEND);
}

TEST_F(HttpsTest, RedirectsStayOnHttps) {
  ASSERT_TRUE(m_tls.ready());
  Outcome secure = FetchTrusting(m_tls.Url("/ok"));
  EXPECT_TRUE(secure.ok);
  EXPECT_EQ(secure.body, "secure");

  Outcome within = FetchTrusting(m_tls.Url("/to-https"));
  EXPECT_TRUE(within.ok);
  EXPECT_EQ(within.body, "secure");

  Outcome down = FetchTrusting(m_tls.Url("/to-http"));
  EXPECT_FALSE(down.ok);
  EXPECT_EQ(down.status, 302);
  EXPECT_EQ(down.error, HTTP_ERROR_SEND);
  EXPECT_EQ(m_plain.requests(), 0);

  // From http the way up to https is open.
  EXPECT_STREQ(AllowedRedirectProtocols(false), "http,https");
}

}  // namespace

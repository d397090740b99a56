#include "common/HttpRequest.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <system_error>
#include <thread>

namespace {

// Bodies are held in memory and parsed on the UI thread. The pages' real replies are kilobytes; a
// reply of 1 MiB is many times any of them, and parsing it whole already costs the JSON reader tens
// of megabytes and most of a second. A server that sends more is not answering these pages: its
// reply fails as soon as it announces or exceeds the bound.
constexpr unsigned long long kMaxAnnouncedLength = kHttpMaxBodyLength;
constexpr unsigned long long kMaxUnannouncedLength = kHttpMaxBodyLength;
constexpr size_t kMaxLengthText = 31;
constexpr long kMaxRedirects = 10;
constexpr int kPollMs = 1000;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t HeaderCallback(char* data, size_t size, size_t count, void* self) {
  return static_cast<CHttpRequest*>(self)->OnHeader(data, size * count);
}

size_t BodyCallback(char* data, size_t size, size_t count, void* self) {
  return static_cast<CHttpRequest*>(self)->OnBody(data, size * count);
}

std::string Trim(const char* data, size_t size) {
  size_t begin = 0;
  while (begin < size && (data[begin] == ' ' || data[begin] == '\t')) ++begin;
  while (size > begin && (data[size - 1] == '\r' || data[size - 1] == '\n' || data[size - 1] == ' ' ||
                          data[size - 1] == '\t')) {
    --size;
  }
  return std::string(data + begin, size - begin);
}

// Only http(s)://host[:port][/object]; anything else fails before the network is touched.
bool SplitUrl(const std::string& url, bool& https) {
  CURLU* parts = curl_url();
  if (!parts) return false;
  bool ok = curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  char* scheme = nullptr;
  char* host = nullptr;
  ok = ok && curl_url_get(parts, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
       curl_url_get(parts, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
  if (ok) {
    https = strcasecmp(scheme, "https") == 0;
    ok = https || strcasecmp(scheme, "http") == 0;
  }
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(parts);
  return ok;
}

}  // namespace

const char* AllowedRedirectProtocols(bool startedOnHttps) { return startedOnHttps ? "https" : "http,https"; }

CHttpRequest::~CHttpRequest() { CloseHandles(); }

BOOL CHttpRequest::Get(const char* url, std::string* body, int* status, int* error) {
  m_strUrl = url ? url : "";
  m_pBody = body;
  m_pStatus = status;
  m_pError = error;
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_bCancelled = false;
    m_bFinished = false;
  }
  InitCurlOnce();

  int exitCode = 0;
  std::thread worker;
  try {
    worker = std::thread([this, &exitCode] {
      int result = ThreadProc(this);
      std::lock_guard<std::mutex> hold(m_mutex);
      exitCode = result;
      m_bFinished = true;
      m_finished.notify_all();
    });
  } catch (const std::system_error&) {
    SetError(HTTP_ERROR_THREAD);
    return FALSE;
  }

  bool inTime;
  {
    std::unique_lock<std::mutex> hold(m_mutex);
    inTime = m_finished.wait_for(hold, std::chrono::milliseconds(s_nWaitMs), [this] { return m_bFinished; });
  }
  if (!inTime) CloseHandles();
  worker.join();
  // A request stopped at the time-out fails even if its last bytes arrived meanwhile.
  return inTime && exitCode != 0 ? TRUE : FALSE;
}

int CHttpRequest::s_nWaitMs = kHttpWaitMs;

int CHttpRequest::ThreadProc(CHttpRequest* request) { return request ? request->Execute() : 0; }

void CHttpRequest::CloseHandles() {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_bCancelled = true;
  if (m_pMulti) curl_multi_wakeup(m_pMulti);
}

void CHttpRequest::SetError(int code) const {
  if (m_pError) *m_pError = code;
}

void CHttpRequest::ResetResponse() {
  m_nStatus = 0;
  m_bHasLength = false;
  m_bLengthValid = false;
  m_nLength = 0;
  m_nReceived = 0;
  m_bOverflow = false;
  m_bBodyStopped = false;
  if (m_pBody) m_pBody->clear();
}

size_t CHttpRequest::OnHeader(const char* data, size_t size) {
  // Every response of a redirect chain starts with its status line; only the last one counts.
  if (size >= 5 && std::strncmp(data, "HTTP/", 5) == 0) {
    ResetResponse();
    const char* space = static_cast<const char*>(std::memchr(data, ' ', size));
    if (space) m_nStatus = std::atoi(space + 1);
    return size;
  }
  static const char kLength[] = "content-length:";
  if (size > sizeof(kLength) - 1 && strncasecmp(data, kLength, sizeof(kLength) - 1) == 0) {
    std::string text = Trim(data + sizeof(kLength) - 1, size - (sizeof(kLength) - 1));
    m_bHasLength = true;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    m_bLengthValid = !text.empty() && text.size() <= kMaxLengthText && text[0] != '-' && end && *end == '\0' &&
                     value >= 1 && value <= kMaxAnnouncedLength;
    m_nLength = value;
  }
  return size;
}

size_t CHttpRequest::OnBody(const char* data, size_t size) {
  // Only a 200 body is kept; nothing else is read further than needed.
  if (m_nStatus != 200 || !m_pBody || (m_bHasLength && !m_bLengthValid)) {
    m_bBodyStopped = true;
    return CURL_WRITEFUNC_ERROR;
  }
  unsigned long long limit = m_bHasLength ? m_nLength : kMaxUnannouncedLength;
  if (m_nReceived + size > limit) {
    m_bOverflow = true;
    return CURL_WRITEFUNC_ERROR;
  }
  m_pBody->append(data, size);
  m_nReceived += size;
  return size;
}

bool CHttpRequest::BodyComplete() const {
  if (m_bOverflow) return false;
  if (m_bHasLength) return m_bLengthValid && m_nReceived == m_nLength;
  return m_nReceived > 0;
}

int CHttpRequest::Execute() {
  bool https = false;
  if (!SplitUrl(m_strUrl, https)) {
    SetError(HTTP_ERROR_URL);
    return 0;
  }
  if (m_pStatus) *m_pStatus = 0;
  ResetResponse();

  CURLM* multi = curl_multi_init();
  if (!multi) {
    SetError(HTTP_ERROR_SESSION);
    return 0;
  }
  CURL* easy = curl_easy_init();
  if (!easy) {
    curl_multi_cleanup(multi);
    SetError(HTTP_ERROR_CONNECTION);
    return 0;
  }
  // Never cached, no cookies (libcurl keeps none unless asked), no user-agent text, the system's
  // proxy settings from the environment, certificates and host names verified.
  struct curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Accept: */*");
  headers = curl_slist_append(headers, "Cache-Control: no-cache");
  headers = curl_slist_append(headers, "Pragma: no-cache");
  bool prepared = headers && curl_easy_setopt(easy, CURLOPT_URL, m_strUrl.c_str()) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, AllowedRedirectProtocols(https)) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, HeaderCallback) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, BodyCallback) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK && ConfigureTransfer(easy) &&
                  curl_multi_add_handle(multi, easy) == CURLM_OK;
  if (!prepared) {
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    SetError(HTTP_ERROR_REQUEST);
    return 0;
  }

  bool cancelled;
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_pMulti = multi;
    cancelled = m_bCancelled;
  }
  CURLcode transfer = CURLE_OK;
  int running = 1;
  while (!cancelled && running) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg == CURLMSG_DONE) transfer = msg->data.result;
    }
    if (running) curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    std::lock_guard<std::mutex> hold(m_mutex);
    cancelled = m_bCancelled;
  }
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_pMulti = nullptr;
  }
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
  curl_slist_free_all(headers);

  // A response whose status line arrived is answered by its status, as a stopped or failed body
  // read is answered by -8; nothing at all is a failed send.
  bool ended = !cancelled && !running;
  bool sent = m_nStatus != 0 && (ended || m_bBodyStopped || m_nReceived > 0);
  if (m_pStatus) *m_pStatus = m_nStatus;
  if (!sent || (ended && transfer != CURLE_OK && m_nStatus != 200 && !m_bBodyStopped)) {
    SetError(HTTP_ERROR_SEND);
    return 0;
  }
  if (m_nStatus != 200) {
    SetError(m_nStatus);
    return 0;
  }
  if (!m_pBody) return 1;
  if (!ended || !BodyComplete()) {
    m_pBody->clear();
    SetError(HTTP_ERROR_BODY);
    return 0;
  }
  return 1;
}

#pragma once
// One HTTP GET of the company pages and the new-listings list. The transfer runs on a worker thread
// of its own while the caller waits at most kHttpWaitMs; a transfer still running then is stopped
// and the request fails. The caller's thread never touches the transfer's handles: the worker opens
// and closes them itself, so none is ever closed under it.
#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/win/WinTypes.h"

typedef void CURLM;

constexpr int kHttpWaitMs = 3000;
// The longest body a request takes; a longer one (announced or received) fails the request with
// HTTP_ERROR_BODY.
constexpr unsigned long long kHttpMaxBodyLength = 1 << 20;

// Error codes written to the caller's error int; any other value is the HTTP status when not 200.
enum : int {
  HTTP_ERROR_URL = -1,        // the address is not http(s)://server[:port]/...
  HTTP_ERROR_SESSION = -2,    // the transfer engine could not be set up
  HTTP_ERROR_CONNECTION = -3, // the connection object could not be created
  HTTP_ERROR_REQUEST = -4,    // the request could not be prepared
  HTTP_ERROR_SEND = -5,       // no response: connect, TLS, send or redirect failed, or stopped at the time-out
  HTTP_ERROR_BODY = -8,       // status 200 but the body was not received whole
  HTTP_ERROR_THREAD = -10,    // the worker thread did not start
};

// The protocols a redirect may lead to: a request that started on https never falls back to http.
const char* AllowedRedirectProtocols(bool startedOnHttps);

class CHttpRequest {
 public:
  CHttpRequest() = default;
  virtual ~CHttpRequest();
  CHttpRequest(const CHttpRequest&) = delete;
  CHttpRequest& operator=(const CHttpRequest&) = delete;

  // TRUE when the response had status 200 and its body (when `body` is given) arrived whole. `status`
  // receives the HTTP status (0 when none arrived); `error` is written only on failure. Any of the
  // three may be null.
  BOOL Get(const char* url, std::string* body, int* status, int* error);

  // The worker's body: 1 on success, 0 on failure.
  int Execute();
  static int ThreadProc(CHttpRequest* request);

  // Stops a running transfer: the worker sees it at once, ends the transfer and closes its handles.
  void CloseHandles();

  // How long Get waits for the transfer: kHttpWaitMs. A test whose reply must arrive whole sets it
  // beyond what a transfer takes on a loaded machine.
  static int s_nWaitMs;

  // Called by the transfer's callbacks on the worker thread.
  size_t OnHeader(const char* data, size_t size);
  size_t OnBody(const char* data, size_t size);

 protected:
  // Last word on the transfer's options before it starts (the worker thread); `transfer` is the
  // libcurl easy handle. False fails the request with HTTP_ERROR_REQUEST. Tests use it to trust
  // their own certificate authority.
  virtual bool ConfigureTransfer(void* transfer) { return transfer != nullptr; }

 private:
  void SetError(int code) const;
  void ResetResponse();
  bool BodyComplete() const;

  std::string m_strUrl;
  std::string* m_pBody = nullptr;
  int* m_pStatus = nullptr;
  int* m_pError = nullptr;

  // The worker's transfer handle, published under m_mutex so that CloseHandles can wake it; only the
  // worker creates and destroys it.
  std::mutex m_mutex;
  CURLM* m_pMulti = nullptr;
  bool m_bCancelled = false;
  bool m_bFinished = false;
  std::condition_variable m_finished;

  // The response as it arrives (worker thread only).
  int m_nStatus = 0;
  bool m_bHasLength = false;
  bool m_bLengthValid = false;
  unsigned long long m_nLength = 0;
  unsigned long long m_nReceived = 0;
  bool m_bOverflow = false;
  bool m_bBodyStopped = false;
};

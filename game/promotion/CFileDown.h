// Fetches one file from a URL into a local file on a thread of its own and reports the outcome on the main
// thread, about a second after the transfer ends. The thread works on a transfer record of its own and never
// touches this object; destroying the worker cancels its transfer and silences its callbacks.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace eng {
class CallFunc;
}
struct sGamesInfo;

class CFileDown : public eng::Ref {
 public:
  enum EDownMsgType { EDOWNMSG_FINISHED = 1, EDOWNMSG_ERROR = 2 };

  // What one transfer may cost. Plain http is refused unless allowed: icons come from our own service,
  // which speaks https.
  struct Limits {
    long timeoutMs = 30000;  // the whole transfer
    long connectTimeoutMs = 10000;
    size_t maxBytes = 2u << 20;
    bool allowPlainHttp = false;
  };

  static CFileDown* create();
  CFileDown();
  ~CFileDown() override;
  bool init() { return true; }

  // Retained call-backs, run on the main thread; handing a setter the action it holds changes nothing.
  virtual eng::CallFunc* getFinishedCallback() const;
  virtual void setFinishedCallback(eng::CallFunc* callback);
  virtual eng::CallFunc* getErrorCallback() const;
  virtual void setErrorCallback(eng::CallFunc* callback);

  // The owner's notes, read back in its callbacks.
  int infoType = -1;
  sGamesInfo* gamesInfo = nullptr;  // not owned

  void download(const std::string& url, const std::string& path, bool startNow);
  // Starts the transfer thread. A URL that may not be fetched is refused at once: the error callback then
  // runs like after a failed transfer. Asking again while a transfer runs does nothing.
  void startDownload();
  // Stops a running transfer (its file is dropped) and silences both callbacks for good. The destructor
  // does the same.
  void cancel();
  std::string getDownUrl() const { return url_; }
  const std::string& getLocalPath() const { return localPath_; }
  int getCurDownSize() const;
  bool isDownloading() const { return downloading_; }

  void setLimits(const Limits& limits) { limits_ = limits; }
  const Limits& getLimits() const { return limits_; }

  struct Transfer;
  // The transfer's write function: stores what arrived in the output file and counts it; a short count
  // (a write error, or more than the size cap) makes the transfer fail.
  static size_t fileDataProcess(void* data, size_t size, size_t count, void* transfer);

  // Main thread: the outcome becomes a one-shot timer 1.0 s later that runs the matching callback.
  void handleDownMessage(EDownMsgType type);
  void _onDownFinished(float dt);
  void _onDownErr(float dt);

 private:
  std::shared_ptr<Transfer> transfer_;  // shared with the thread; the thread holds no pointer to this object
  std::shared_ptr<CFileDown*> alive_;   // the thread's outcome reaches this object only while it lives
  eng::RefPtr<eng::CallFunc> finishedCallback_;
  eng::RefPtr<eng::CallFunc> errorCallback_;
  std::string url_;
  std::string localPath_;
  Limits limits_;
  bool downloading_ = false;
};

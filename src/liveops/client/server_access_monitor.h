// Whether the client's calls reach the server: a decorator of the transport reports every call, and the events loaders
// ask for the verdict on the first call of the run or on the next one. Only a successful call reaches the server.
#pragma once

#include "liveops/client/http_client.h"

namespace Corvane::LiveOps {

class IServerAccessMonitor {
 public:
  virtual ~IServerAccessMonitor() = default;
  virtual void SetServerAccessed(bool serverAccessed) = 0;
  // The verdict on the next call reported.
  virtual Task<bool> CheckServerAccessAsync() = 0;
  // The verdict on the first call ever reported, which stands for the whole run.
  virtual Task<bool> CheckPreviousServerAccessAsync() = 0;
};

class ServerAccessMonitor final : public IServerAccessMonitor {
 public:
  void SetServerAccessed(bool serverAccessed) override;
  Task<bool> CheckServerAccessAsync() override;
  Task<bool> CheckPreviousServerAccessAsync() override { return firstServerAccess_.GetTask(); }

 private:
  CompletionSource<bool> firstServerAccess_;
  std::vector<CompletionSource<bool>> serverAccessed_;
};

class ServerAccessMonitorHttpClientProxy final : public IHttpClient {
 public:
  ServerAccessMonitorHttpClientProxy(std::shared_ptr<IHttpClient> inner, std::shared_ptr<IServerAccessMonitor> monitor)
      : inner_(std::move(inner)), monitor_(std::move(monitor)) {}

  std::string Url() const override { return inner_->Url(); }
  void SetUrl(std::string url) override { inner_->SetUrl(std::move(url)); }
  Task<ResponseStatus> Send(std::string path, HttpMethod method, Json request, BodyReader read) override;
  void ReportSerializationFailure(std::string_view what) override { inner_->ReportSerializationFailure(what); }

 private:
  std::shared_ptr<IHttpClient> inner_;
  std::shared_ptr<IServerAccessMonitor> monitor_;
};

}  // namespace Corvane::LiveOps

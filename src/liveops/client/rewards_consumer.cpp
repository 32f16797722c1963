/*
 * Sends a single consume call for the given reward ids and reduces its answer to true or false. An
 * exception is not turned into false but reaches whoever awaits the task.
 */
#include "liveops/client/rewards_consumer.h"

namespace Corvane::LiveOps {

Task<bool> ConsumeRequestHandler::ConsumeRewards(std::vector<std::int64_t> userRewardIds) {
  logger_->Log("[CRVLiveOps][Purchasing] Consume request started.");
  ConsumeRequest request;
  request.AppId = appId_;
  request.InstallId = user_->InstallId;
  request.UserRewardIds = std::move(userRewardIds);
  const auto response = co_await client_->SendAsync<SuccessfulResponse, ConsumeErrorResponse>(
      std::string(ConsumedPath), HttpMethod::Post, request);
  if (response.IsSuccessful()) co_return true;
  // Error data can be absent, and then false is the only sign of the failure here.
  if (response.ErrorData)
    logger_->Log(fmt::format("[CRVLiveOps][Purchasing] Consume request failed: {}, error code: {}",
                             response.ErrorData->Message, static_cast<int>(response.ErrorData->ConsumeResult)));
  co_return false;
}

}  // namespace Corvane::LiveOps

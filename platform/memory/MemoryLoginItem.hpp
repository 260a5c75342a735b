#pragma once

// The login item in memory, for tests: a status, scripted failures and a record of the calls.

#include <string>
#include <vector>

#include "platform/LoginItem.hpp"

namespace quillmark {

class MemoryLoginItem final : public LoginItem {
  public:
    /// Makes every later registration and unregistration fail with `error` (none: succeed).
    void setFailure(std::error_code error) { failure_ = error; }
    /// Sets what `status` answers, as the system might change it on its own.
    void setStatus(LoginItemStatus status) { status_ = status; }
    /// "register" and "unregister", in the order they were asked for.
    const std::vector<std::string>& calls() const { return calls_; }

    std::error_code registerItem() override { return answer("register", LoginItemStatus::enabled); }
    std::error_code unregisterItem() override {
        return answer("unregister", LoginItemStatus::notRegistered);
    }
    LoginItemStatus status() const override { return status_; }

  private:
    std::error_code answer(const char* call, LoginItemStatus onSuccess) {
        calls_.emplace_back(call);
        if (!failure_) {
            status_ = onSuccess;
        }
        return failure_;
    }

    std::error_code failure_;
    LoginItemStatus status_ = LoginItemStatus::notRegistered;
    std::vector<std::string> calls_;
};

}  // namespace quillmark

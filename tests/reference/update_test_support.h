#pragma once
// HTTP clients for the update-check tests that answer from a script (downloads
// may still go to a real server on 127.0.0.1) and record what they were asked.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/http_client.h"

namespace updatetest {

// The script and the record of every client the program makes.
struct FakeNet {
    std::string page;  // the answer of every page GET
    bool realDownloads = false;

    std::vector<std::pair<std::string, fw::PageLimits>> gets;  // address, limits
    std::vector<std::pair<std::string, std::string>> downloads;  // address, file
    int alive = 0;
    int closes = 0;
};

class FakeClient : public fw::HttpClient {
public:
    explicit FakeClient(FakeNet& net) : net_(net) { ++net_.alive; }
    ~FakeClient() override { --net_.alive; }
    fw::PageAnswer get(const std::string& url, const fw::PageLimits& limits) override
    {
        net_.gets.emplace_back(url, limits);
        fw::PageAnswer answer;
        answer.body = net_.page;
        return answer;
    }
    void getToFile(const std::string& url, const std::string& path) override
    {
        net_.downloads.emplace_back(url, path);
        if (net_.realDownloads) fw::HttpClient::getToFile(url, path);
    }
    void close() override
    {
        ++net_.closes;
        fw::HttpClient::close();
    }

private:
    FakeNet& net_;
};

// Installs the fake clients for the life of the object.
struct FakeNetInstalled {
    FakeNet net;
    FakeNetInstalled()
    {
        fw::setHttpClientFactory([this] { return std::make_unique<FakeClient>(net); });
    }
    ~FakeNetInstalled() { fw::setHttpClientFactory(nullptr); }
};

}  // namespace updatetest

// The test backend as a program for process tests. Reads a scenario file (JSON, see below), starts,
// prints "port <n>" and "ca <file>" on stdout, then one line "request <method> <path>" per request it
// receives, and runs until SIGINT or SIGTERM.
//
// {"conferenceId": 7001, "bots": [{"uid": 1, "nickname": "bot", "roleId": 1, "clothes": [3]}],
//  "tokens": {"<token>": {"uid": 10001, "nickname": "phone", "roleId": 1}},
//  "accessKey": "..", "secretKey": "..", "issuedToken": "..", "matchProperties": {..},
//  "ticketId": "..", "versionStatusCode": 0, "updateUrl": "..", "gateUrls": ["wss://.."],
//  "faults": {"/path": "Silence" | "Html500" | "Empty200" | "CloseMidReply" | "Oversized" |
//  "Delay:<seconds>"}, "fakeGateway": {"key": "<7 characters>"}}
//
// With "fakeGateway" it also runs the fake gateway (wss) and lists it as the only gate; "ca" then names
// one file with both authorities, and it prints "gateway open <n>" whenever the number of open gateway
// connections changes and "gateway request <route>" per request the gateway receives.
#include "tests/backend/FakeGateway.h"
#include "tests/backend/TestBackend.h"

#include "engine/services/MainThreadQueue.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>
#include <unistd.h>

namespace
{
using Corvid::Testing::TestBackend;

volatile std::sig_atomic_t stopSignal = 0;

void OnStop(int signal)
{
    stopSignal = signal;
}

TestBackend::User ReadUser(const nlohmann::json& json)
{
    TestBackend::User user;
    user.uid = json.value("uid", uint64_t{0});
    user.nickname = json.value("nickname", std::string());
    user.roleId = json.value("roleId", uint32_t{1});
    user.clothes = json.value("clothes", std::vector<uint32_t>{});
    user.teamId = json.value("teamId", uint64_t{0});
    return user;
}

bool ReadScenario(const std::string& path, TestBackend& backend, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = path + ": cannot be read";
        return false;
    }
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object())
    {
        error = path + ": not a JSON object";
        return false;
    }
    TestBackend::Scenario& s = backend.scenario;
    s.conferenceId = json.value("conferenceId", s.conferenceId);
    const nlohmann::json bots = json.value("bots", nlohmann::json::array());
    for (const nlohmann::json& bot : bots)
        s.bots.push_back(ReadUser(bot));
    const nlohmann::json tokens = json.value("tokens", nlohmann::json::object());
    for (const auto& [token, user] : tokens.items())
        s.tokens[token] = ReadUser(user);
    s.accessKey = json.value("accessKey", s.accessKey);
    s.secretKey = json.value("secretKey", s.secretKey);
    s.issuedToken = json.value("issuedToken", s.issuedToken);
    s.ticketId = json.value("ticketId", s.ticketId);
    s.versionStatusCode = json.value("versionStatusCode", s.versionStatusCode);
    s.updateUrl = json.value("updateUrl", s.updateUrl);
    s.gateUrls = json.value("gateUrls", s.gateUrls);
    if (json.contains("matchProperties"))
        s.matchProperties = json["matchProperties"];
    const std::map<std::string, TestBackend::Fault> names = {
        {"Silence", TestBackend::Fault::Silence},
        {"Html500", TestBackend::Fault::Html500},
        {"Empty200", TestBackend::Fault::Empty200},
        {"CloseMidReply", TestBackend::Fault::CloseMidReply},
        {"Oversized", TestBackend::Fault::Oversized}};
    const nlohmann::json faults = json.value("faults", nlohmann::json::object());
    for (const auto& [where, name] : faults.items())
    {
        const std::string text = name.is_string() ? name.get<std::string>() : "";
        // "Delay:<seconds>" answers after that long.
        if (text.rfind("Delay:", 0) == 0)
        {
            backend.SetFault(where, TestBackend::Fault::Delay, std::atof(text.c_str() + 6));
            continue;
        }
        const auto fault = names.find(text);
        if (fault == names.end())
        {
            error = path + ": unknown fault for " + where;
            return false;
        }
        backend.SetFault(where, fault->second);
    }
    return true;
}
// The fake gateway of the scenario, if it asks for one, as the only gate; caFile becomes a file with
// the backend's and the gateway's authorities.
bool StartGateway(const std::string& path, TestBackend& backend,
                  std::unique_ptr<Corvid::Testing::FakeGateway>& gateway, std::string& caFile,
                  std::string& error)
{
    std::ifstream in(path);
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.contains("fakeGateway"))
        return true;
    const std::string key = json["fakeGateway"].value("key", std::string());
    gateway = std::make_unique<Corvid::Testing::FakeGateway>(key);
    if (!gateway->Start(true, &error))
        return false;
    backend.scenario.gateUrls = {gateway->Url()};
    char combined[] = "/tmp/corvid-test-backend-cas-XXXXXX";
    const int fd = mkstemp(combined);
    if (fd < 0)
    {
        error = "the combined CA file could not be made";
        return false;
    }
    close(fd);
    std::ifstream first(backend.CaFile()), second(gateway->CaFile());
    std::ofstream out(combined);
    out << first.rdbuf() << "\n" << second.rdbuf();
    caFile = combined;
    return static_cast<bool>(out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: test_backend_server <scenario.json>\n";
        return 2;
    }
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
    TestBackend backend;
    std::string error;
    if (!ReadScenario(argv[1], backend, error) || !backend.Start(&error))
    {
        std::cerr << "test_backend_server: " << error << "\n";
        return 1;
    }
    std::string caFile = backend.CaFile();
    std::unique_ptr<Corvid::Testing::FakeGateway> gateway;
    if (!StartGateway(argv[1], backend, gateway, caFile, error))
    {
        std::cerr << "test_backend_server: " << error << "\n";
        backend.Stop();
        return 1;
    }
    std::cout << "port " << backend.Port() << "\nca " << caFile << std::endl;
    size_t reported = 0;
    size_t gatewayReported = 0;
    int32_t open = 0;
    while (stopSignal == 0)
    {
        Engine::MainThreadQueue::Main().Drain();
        const std::vector<TestBackend::Recorded> requests = backend.Requests();
        for (; reported < requests.size(); ++reported)
            std::cout << "request " << requests[reported].method << " " << requests[reported].path
                      << std::endl;
        if (gateway)
        {
            if (const int32_t now = gateway->OpenConnections(); now != open)
            {
                open = now;
                std::cout << "gateway open " << open << std::endl;
            }
            const auto received = gateway->Requests();
            for (; gatewayReported < received.size(); ++gatewayReported)
                std::cout << "gateway request " << received[gatewayReported].route << std::endl;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (gateway)
        gateway->Stop();
    backend.Stop();
    if (caFile != backend.CaFile())
        std::remove(caFile.c_str());
    return 0;
}

// The record store: records, lists and arrays as JSON texts in the settings store, and records
// that do not read; the position saver, the component-list saver and the picture cache.

#include "game/persistence/DataHandler.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/persist/MemorySettings.h"
#include "engine/render/Light.h"
#include "game/common/TransfromObj.h"
#include "game/persistence/SaveEntity.h"
#include "game/persistence/SaveItem.h"
#include "game/persistence/Store.h"
#include "game/persistence/data.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <thread>

namespace {

// Checks saved data from both ends: the raw text left in an in-memory settings store and the
// values read back from it. DataHandler takes its key from the shared dataName, which stays set
// between calls, so a test sets it before switching to another record. The savers and the picture
// cache work as components in the world and reach the same settings through the Store subsystem,
// loading during their first frame. Picture downloads run against a small local server that
// answers a single request.
class RecordStore : public ::testing::Test {
 protected:
  RecordStore() {
    // The component types have to be registered before the component-list saver can write and read
    // a Transform or a Light by its fields.
    engine::registerEngineComponents(library.components());
    world.addSubsystem(store);
    world.addSubsystem(library);
  }
  void frame(int n = 1) { world.runFrames(n); }

  engine::MemorySettings settings;
  // Holds on to the settings, so it is declared after them.
  Store store{settings};
  engine::AssetLibrary library;
  // Declared last and so destroyed first, while the store and the library it was given still
  // exist.
  engine::World world;
};

TEST_F(RecordStore, RecordsListsAndArraysReadBackAsSaved) {
  const std::array<float, 6> amounts{0, 1.5f, 2, 0.1f, 1e6f, -3};
  DataHandler::dataName = "mystorage";
  DataHandler::Save(settings, amounts);
  // Whole floats keep a ".0", and 0.1f is written as 0.1 instead of its wider form
  // 0.10000000149011612, yet reads back as the same float.
  EXPECT_EQ(settings.getString("mystorage"), R"({"_list":[0.0,1.5,2.0,0.1,1000000.0,-3.0]})");
  DataHandler::dataName = "mystorage";
  const std::vector<float> back = DataHandler::GetArray<float>(settings);
  EXPECT_EQ(back, std::vector<float>(amounts.begin(), amounts.end()));

  DataHandler::dataName = "names";
  DataHandler::Save(settings, std::vector<std::string>{"Wheat", "Rice"});
  EXPECT_EQ(settings.getString("names"), R"({"_list":["Wheat","Rice"]})");
  EXPECT_EQ(DataHandler::GetList<std::string>(settings), (std::vector<std::string>{"Wheat", "Rice"}));

  // Values such as 300.7 and 359.9 have no exact binary form, so the exact comparison below holds
  // only if the text carries enough digits.
  const TransfromObj pose{{1.25f, -0.1f, 300.7f}, {359.9f, 0.001f, 90}};
  DataHandler::dataName = "Barn";
  DataHandler::Save(settings, pose);
  const std::optional<TransfromObj> loaded = DataHandler::Get<TransfromObj>(settings);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->position, pose.position) << "exactly";
  EXPECT_EQ(loaded->rotation, pose.rotation);

  DataHandler::dataName = "TutorialSystem";
  DataHandler::Save(settings, 2);
  // A single number is stored bare, without the "_list" wrapper that lists and arrays get.
  EXPECT_EQ(settings.getString("TutorialSystem"), "2");

  DataHandler::dataName = "absent";
  EXPECT_FALSE(DataHandler::Get<TransfromObj>(settings));
  EXPECT_TRUE(DataHandler::GetArray<float>(settings).empty());
  EXPECT_EQ(DataHandler::dataName, "absent") << "the key stays as set";
}

TEST_F(RecordStore, ARecordThatDoesNotReadIsReportedAndLoadsNothing) {
  struct Case {
    const char* what;
    engine::SettingValue stored;
    const char* reason;
  };
  // The reasons are parts of the logged message: a wrong member is named by its path, here
  // position.x. The last row builds the number alternative of the setting directly, so the key
  // exists but holds no text.
  const Case cases[] = {
      {"text that is no JSON", std::string(R"({"position": {"x": 1)"), "cannot be read"},
      {"a member of the wrong kind", std::string(R"({"position": {"x": "far"}})"), "position.x"},
      {"nesting far too deep", std::string(200, '[') + std::string(200, ']'), "deeper"},
      {"a number under the key", engine::SettingValue(std::in_place_index<0>, 7), "holds a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.set("Broken", c.stored);
    // A new capture for each row, so a message from an earlier row can't satisfy this one.
    engine::LogCapture log;
    DataHandler::dataName = "Broken";
    EXPECT_FALSE(DataHandler::Get<TransfromObj>(settings));
    EXPECT_TRUE(log.contains("'Broken'", engine::LogLevel::Error));
    EXPECT_TRUE(log.contains(c.reason, engine::LogLevel::Error));
    EXPECT_TRUE(DataHandler::GetList<float>(settings).empty());
  }
}

TEST_F(RecordStore, APositionSaverRestoresItsRecordOrKeepsTheScenePose) {
  engine::Object& barn = world.createObject("Barn");
  barn.transform().setPosition({4, 0, 9});
  barn.addComponent<SaveEntity>().ID = "BarnPose";
  engine::Object& silo = world.createObject("Silo");
  silo.transform().setPosition({1, 2, 3});
  silo.transform().setEulerAngles({0, 45, 0});
  silo.addComponent<SaveEntity>().ID = "SiloPose";
  // Written before the first frame, which is when the saver looks for its record.
  settings.setString("SiloPose", "not a pose");
  frame();
  EXPECT_EQ(barn.transform().position(), glm::vec3(4, 0, 9)) << "no record";
  EXPECT_EQ(silo.transform().position(), glm::vec3(1, 2, 3)) << "an unreadable record";

  barn.transform().setPosition({-7, 1, 2});
  barn.transform().setEulerAngles({0, 120, 0});
  barn.getComponent<SaveEntity>()->SaveData();
  // A second object with the same ID picks up the barn's record, standing in for the barn after a
  // restart.
  engine::Object& again = world.createObject("BarnAgain");
  again.addComponent<SaveEntity>().ID = "BarnPose";
  frame();
  EXPECT_NEAR(glm::distance(again.transform().position(), glm::vec3(-7, 1, 2)), 0, 1e-5f);
  // The angle passes through the transform's rotation on its way, so it is compared with a
  // tolerance.
  EXPECT_NEAR(again.transform().eulerAngles().y, 120, 1e-3f);
}

TEST_F(RecordStore, TheComponentListRestoresPosesAndFieldsEntryByEntry) {
  engine::Object& lamp = world.createObject("Lamp");
  auto& light = lamp.addComponent<engine::Light>();
  light.intensity = 0.8f;
  lamp.transform().setPosition({3, 4, 5});
  engine::Object& gone = world.createObject("Gone");
  gone.addComponent<engine::Light>();
  auto& saver = world.createObject("Saver").addComponent<SaveItem>();
  // Each entry pairs an object with a component name, and the saved texts follow this order: the
  // lamp's pose, the lamp's light, the other light.
  saver.SaveComponent = {{&lamp, "Transform"}, {&lamp, "Light"}, {&gone, "Light"}};
  frame();
  saver.SavingData();
  const std::string text = settings.getString("save");
  // rfind from position 0 tests only the start of the text. Every entry is itself a JSON text held
  // in a string, hence the escaped quotes.
  EXPECT_EQ(text.rfind(R"({"AllComponentData":["{\"position\":{\"x\":3.0,\"y\":4.0,\"z\":5.0})", 0), 0u) << text;

  lamp.transform().setPosition({0, 0, 0});
  light.intensity = 0.1f;
  // Only the third entry loses its object; the first two still have to be restored despite it.
  world.destroy(gone);
  frame();
  engine::LogCapture log;
  saver.GettingData();
  EXPECT_EQ(lamp.transform().position(), glm::vec3(3, 4, 5));
  EXPECT_EQ(light.intensity, 0.8f);
  EXPECT_TRUE(log.contains("not restored", engine::LogLevel::Error)) << "the missing entry is reported";

  settings.setString("save", R"({"AllComponentData":["", "{\"intensity\":\"bright\"}"]})");
  light.intensity = 0.3f;
  saver.GettingData();
  EXPECT_EQ(light.intensity, 0.3f) << "a text that no longer fits leaves the component as it is";
}

/// Answers one HTTP request on a local port with `response`, then closes.
class OneShotServer {
 public:
  // The socket is listening before the constructor returns, so a client can connect at once even
  // if the thread has not reached accept yet. The thread works on this object's members, so the
  // object must stay where it was built.
  explicit OneShotServer(std::string response) : response_(std::move(response)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which it was.
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      const int client = ::accept(listener_, nullptr, nullptr);
      // accept fails when the destructor shuts the listener down before a client has come, and the
      // thread then ends.
      if (client < 0) return;
      char request[4096];
      (void)::recv(client, request, sizeof request, 0);
      std::size_t sent = 0;
      // send may take only part of a long body, so the loop goes on from what was sent.
      // MSG_NOSIGNAL turns a client that hangs up early into an error result instead of a signal
      // that would end the test program.
      while (sent < response_.size()) {
        const ssize_t n = ::send(client, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    });
  }
  // The shutdown wakes a thread still waiting in accept; without it the join could wait forever
  // when no request was made.
  ~OneShotServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/picture.png"; }

  static std::string ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }

 private:
  std::string response_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

class PictureCache : public RecordStore {
 protected:
  /// A cache that fetches `url` and runs frames until the download ended.
  data& fetch(const std::string& url) {
    data& cache = world.createObject("Picture").addComponent<data>();
    cache.ImageUrl = url;
    // Lets the component start and load any cached picture before the download begins.
    frame();
    cache.StartFetch();
    // The server answers in real time while frames take almost none, so each pass sleeps 2 ms. The
    // limit of 600 passes, at least 1.2 s, keeps a stuck download from hanging the test.
    for (int i = 0; i < 600 && world.routines().runningCount(cache) > 0; ++i) {
      world.runFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(world.routines().runningCount(cache), 0u) << "the download ends";
    return cache;
  }
  // The width marks where a picture came from: 3 for a download, 1 for the one cached earlier.
  static std::string png(int width = 3) {
    engine::Texture t(width, 2, glm::vec4(1, 0, 0, 1));
    const std::vector<std::uint8_t> bytes = t.encodePng();
    return {bytes.begin(), bytes.end()};
  }
};

TEST_F(PictureCache, ADownloadedPngIsShownAndCachedForTheNextStart) {
  OneShotServer server(OneShotServer::ok(png()));
  data& cache = fetch(server.url());
  ASSERT_TRUE(cache.T);
  EXPECT_EQ(cache.T->width(), 3);
  // The file's bytes are stored as a list of numbers, and only the opening of it is compared.
  EXPECT_EQ(settings.getString("text").rfind(R"({"_list":[137,80,78,71,13,10,26,10,)", 0), 0u);

  // This one gets no address and starts no fetch, so its picture can only come from the cache.
  data& next = world.createObject("NextRun").addComponent<data>();
  frame();
  ASSERT_TRUE(next.T) << "loaded from the cache";
  EXPECT_EQ(next.T->bytes(), cache.T->bytes());
}

TEST_F(PictureCache, RefusedDownloadsLeaveThePictureAndTheCacheAsTheyWere) {
  struct Case {
    const char* what;
    std::string response;  // empty: no server is asked
    std::string url;
    const char* reason;
  };
  // The oversized body is a single byte past the cap. The cut PNG keeps 20 bytes: 8 of signature,
  // 4 of length, 4 of chunk type and 4 of width. It therefore passes the signature check and fails
  // only in decoding.
  const Case cases[] = {
      {"a file address", "", "file:///etc/passwd", "not an http or https address"},
      {"an ftp address", "", "ftp://127.0.0.1/picture.png", "not an http or https address"},
      {"a body past the cap", OneShotServer::ok(std::string(data::kMaxBytes + 1, 'x')), "", "larger than"},
      {"bytes that are no PNG", OneShotServer::ok("GIF89a not a png at all"), "", "not a PNG"},
      {"a PNG signature on broken bytes", OneShotServer::ok(png().substr(0, 20)), "", "does not decode"},
      {"a missing picture", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", "", "404"},
  };
  // The picture cached by an earlier run, one pixel wide.
  const std::string earlier = png(1);
  DataHandler::dataName = "text";
  DataHandler::Save(settings, std::vector<std::uint8_t>(earlier.begin(), earlier.end()));
  const std::string cached = settings.getString("text");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built in place inside the optional, since its thread holds its address, and gone again at
    // the end of each pass. Rows without a response start no server and use their own address.
    std::optional<OneShotServer> server;
    if (!c.response.empty()) server.emplace(c.response);
    engine::LogCapture log;
    data& cache = fetch(server ? server->url() : c.url);
    ASSERT_TRUE(cache.T);
    // fetch() loaded this picture from the cache before the download, so a width of 1 shows that
    // the refused one did not replace it.
    EXPECT_EQ(cache.T->width(), 1) << "still the picture from the cache";
    EXPECT_TRUE(log.contains(c.reason, engine::LogLevel::Warning)) << "the reason is logged";
    EXPECT_EQ(settings.getString("text"), cached);
    world.destroy(cache.object());
  }
}

}  // namespace

// Which database the log goes to, and PostgreSQL URLs.
#include <gtest/gtest.h>

#include "log/log_target.h"

namespace zrv::proglog {
namespace {

TEST(LogTarget, TheFirstGivenChoiceWinsAndAUrlNamesAServer) {
    using Kind = LogTarget::Kind;
    const std::optional<std::string> none;
    struct Case {
        std::optional<std::string> option, setting;
        const char* variable;
        Kind kind;
        std::string location, chosenBy;
    };
    const Case cases[] = {
        {"/a.sqlite", "postgresql://s@h/d", "/c.sqlite", Kind::SQLite, "/a.sqlite", "--log-db"},
        {none, "postgresql://s@h/d", "/c.sqlite", Kind::PostgreSQL, "postgresql://s@h/d", "the window's setting"},
        {std::string(), std::string(), "postgres://s@h/d", Kind::PostgreSQL, "postgres://s@h/d", "ZRV41K_LOG_DB"},
        {none, none, "", Kind::SQLite, "/prog/programming-log.sqlite", "the default"},
        {none, none, nullptr, Kind::SQLite, "/prog/programming-log.sqlite", "the default"},
        {"postgresql-notes.sqlite", none, nullptr, Kind::SQLite, "postgresql-notes.sqlite", "--log-db"},
    };
    for (const Case& c : cases) {
        const LogTarget t = ChooseLogTarget(c.option, c.setting, c.variable, "/prog");
        EXPECT_EQ(t.kind, c.kind) << c.location;
        EXPECT_EQ(t.location, c.location);
        EXPECT_EQ(t.chosenBy, c.chosenBy) << c.location;
        EXPECT_EQ(t.makeFolder, c.chosenBy == "the default") << c.location;
    }
    EXPECT_EQ(ShownLocation({Kind::PostgreSQL, "postgresql://shop:secret@host/log", "", false}),
              "postgresql://shop:***@host/log");
}

TEST(LogTarget, PostgresUrlsGiveTheirPartsDecodedOrSayWhatIsWrong) {
    struct Case {
        std::string url;
        std::string user, password, host;
        int port;
        std::string database, options, error;
    };
    const Case cases[] = {
        {"postgresql://shop@db.local/log", "shop", "", "db.local", 0, "log", "", ""},
        {"postgres://shop:p%40ss@db.local:5433/log", "shop", "p@ss", "db.local", 5433, "log", "", ""},
        {"postgresql://zrv@%2Ftmp%2Fpg/postgres", "zrv", "", "/tmp/pg", 0, "postgres", "", ""},
        {"postgresql:///log?host=/run/pg&port=6000&sslmode=require", "", "", "/run/pg", 6000, "log",
         "sslmode=require", ""},
        {"postgresql://shop@db.local", "", "", "", 0, "", "", "the URL names no database"},
        {"postgresql://shop@db.local:99999/log", "", "", "", 0, "", "", "the port '99999'"},
        {"postgresql://shop@db%2/log", "", "", "", 0, "", "", "a '%' in the URL"},
        {"postgresql://shop@db/log?sslmode", "", "", "", 0, "", "", "parameter 'sslmode' is not KEY=VALUE"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto address = ParsePostgresUrl(c.url, error);
        if (!c.error.empty()) {
            EXPECT_FALSE(address) << c.url;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.url << ": " << error;
            continue;
        }
        ASSERT_TRUE(address) << c.url << ": " << error;
        EXPECT_EQ(address->user, c.user) << c.url;
        EXPECT_EQ(address->password, c.password) << c.url;
        EXPECT_EQ(address->host, c.host) << c.url;
        EXPECT_EQ(address->port, c.port) << c.url;
        EXPECT_EQ(address->database, c.database) << c.url;
        EXPECT_EQ(address->options, c.options) << c.url;
    }
}

}  // namespace
}  // namespace zrv::proglog

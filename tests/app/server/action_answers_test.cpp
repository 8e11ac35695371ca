/*
 * Checks the way from a posted form to the answer a browser gets. Form bodies are read either as
 * loose pairs, which keep order and duplicates, or as typed or page forms, which refuse bad input
 * with a reason. An action then yields a note and a success flag, which become a 303 redirect
 * carrying the note in its query, or a JSON reply. The middle tests send bodies through a real
 * router to show that a refused form never reaches the storing step.
 */
#include "app/server/action_answers.hpp"

#include <stdexcept>

#include <gtest/gtest.h>

#include "app/server/form_reader.hpp"
#include "app/server/router.hpp"

namespace brelvix::app {
namespace {

// Counts pieces, not bytes: 600 times é is 600 letters but 1200 bytes.
std::string repeat(std::string_view piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(RedirectWithNote, AddsTheTrimmedCutEncodedNote) {
  struct Case {
    std::string path;
    std::string note;
    bool ok;
    std::string location;
  };
  // A path that already has a query gets the note after an ampersand, others after a question
  // mark. A note that trims to nothing, the no-break space included, adds neither note nor bad.
  // The cut is at 600 letters and comes before encoding, so é is never split: 601 of them leave
  // 600 whole %C3%A9 groups. A plus sign is encoded because form decoding would turn it into a
  // space.
  const Case cases[] = {
      {"/pi", "  Saved.  ", true, "/pi?note=Saved."},
      {"/flips?tab=staples", "Couldn't save the staple.", false,
       "/flips?tab=staples&note=Couldn%27t%20save%20the%20staple.&bad=1"},
      {"/pi", "", false, "/pi"},
      {"/pi", " \t\n\xC2\xA0", false, "/pi"},
      {"/x", "-._~'+ /", true, "/x?note=-._~%27%2B%20%2F"},
      {"/x", repeat("a", 700), true, "/x?note=" + repeat("a", 600)},
      {"/x", repeat("é", 600), true, "/x?note=" + repeat("%C3%A9", 600)},
      {"/x", repeat("é", 601), true, "/x?note=" + repeat("%C3%A9", 600)},
  };
  for (const auto& c : cases) {
    auto answer = redirect_with_note(c.path, c.note, c.ok);
    EXPECT_EQ(answer.status, 303) << c.note;
    EXPECT_EQ(answer.header("location"), c.location) << c.note;
    EXPECT_EQ(answer.body, "");
  }
  // A header value can't hold a line feed, so the answer becomes a 500 instead of a redirect.
  auto broken = redirect_with_note("/industry?tab=a\nb", "Saved.", true);
  EXPECT_EQ(broken.status, 500);
  EXPECT_EQ(broken.body, "failed to parse header value");
}

TEST(RunActionThenRedirect, RunsOnThePoolAndTurnsAThrowIntoTheGeneralFailure) {
  WorkerPool pool(1);
  auto saved = run_action_then_redirect(pool, "/lp", [] { return NoteResult::success("Saved."); });
  EXPECT_EQ(saved.header("location"), "/lp?note=Saved.");
  // The return type is spelled out because a lambda that only throws would be deduced as void. The
  // exception's own text must not show up in the note.
  auto failed = run_action_then_redirect(pool, "/lp", []() -> NoteResult { throw std::runtime_error("x"); });
  EXPECT_EQ(failed.header("location"), "/lp?note=Couldn%27t%20save%20that.&bad=1");
  // The tab already opens the query, so the note follows with an ampersand.
  auto industry = industry_action_redirect(pool, "make", [] { return NoteResult::failure("No."); });
  EXPECT_EQ(industry.header("location"), "/industry?tab=make&note=No.&bad=1");
}

TEST(RedirectToMapSystem, CentresOnRealSystemsOnly) {
  EXPECT_EQ(redirect_to_map_system(0, NoteResult::success("")).header("location"), "/map");
  // An id below 1 adds no sys parameter, which leaves the note to open the query. The failure note
  // is still shown.
  EXPECT_EQ(redirect_to_map_system(-5, NoteResult::failure("x")).header("location"), "/map?note=x&bad=1");
  EXPECT_EQ(redirect_to_map_system(30000142, NoteResult::success("")).header("location"), "/map?sys=30000142");
}

TEST(JsonActionReply, WritesItsKeysInAscendingOrder) {
  // The last argument adds the href and label keys, which are missing altogether when it is false.
  EXPECT_EQ(json_action_reply(false, "Sign in first.", true).json(),
            R"({"href":"/access","label":"EVE access","message":"Sign in first.","ok":false})");
  EXPECT_EQ(json_action_reply(true, "", false).json(), R"({"message":"","ok":true})");
  auto response = json_action_reply(false, "x", false).response();
  // A failed action still answers 200, so the caller has to read ok in the body and not the
  // status.
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.header("content-type"), "application/json");
}

TEST(FormReaders, ReadPairsLenientlyAndTypedFormsStrictly) {
  // The empty piece between the two ampersands is dropped, and c without an equals sign gets an
  // empty value. %ZZ isn't a valid escape and stays as written, while the lone byte FF isn't UTF-8
  // and becomes the replacement character U+FFFD.
  EXPECT_EQ(read_form_pairs("a=1&&b=x+y%21&a=2&c&bad=%ZZ%FF"),
            (FormPairs{{"a", "1"}, {"b", "x y!"}, {"a", "2"}, {"c", ""}, {"bad", "%ZZ\xEF\xBF\xBD"}}));
  // The id is required, and role is an optional text. The undeclared field other in the body below
  // is ignored.
  const FormField fields[] = {{"id", FieldKind::Integer, true}, {"role"}};
  auto form = TypedForm::read("id=-7&other=1", fields);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->integer("id"), -7);
  // An absent text reads as empty, whereas asking for it as an integer gives nullopt.
  EXPECT_EQ(form->text("role"), "");
  EXPECT_EQ(form->integer("role"), std::nullopt);
  struct Case {
    const char* body;
    const char* reason;
  };
  const Case refused[] = {
      {"role=x", "Failed to deserialize form body: missing field `id`"},
      {"id=1&id=2", "Failed to deserialize form body: duplicate field `id`"},
      {"id=1x", "Failed to deserialize form body: id: invalid digit found in string"},
  };
  for (const auto& c : refused) {
    auto answer = TypedForm::read(c.body, fields);
    ASSERT_FALSE(answer) << c.body;
    EXPECT_EQ(answer.error().status, 422) << c.body;
    EXPECT_EQ(answer.error().body, c.reason) << c.body;
  }
  // The last value of a repeated key wins here, unlike the first value that form_first takes from
  // form pairs.
  EXPECT_EQ(read_query_map("a=1&a=2&b=%20x+"), (QueryMap{{"a", "2"}, {"b", " x "}}));
  // A cut-off escape is refused in a query, though form pairs let a broken one through as text.
  EXPECT_EQ(read_query_map("a=%E").error().status, 400);
}

TEST(FormReaders, PairsReadTheirFirstValueTrimmedAndNumbersOnlyWhenTheyRead) {
  FormPairs pairs = read_form_pairs("a=%2B12%20&a=x&b=%20%20&c=1e999&d=inf&e=-5&f=%E2%80%8312%09&g=%2B7&h=-7&n=nan");
  // The as-sent readers decode but don't trim, and they tell a missing key from a blank one.
  // form_first gives an empty string for both.
  EXPECT_EQ(form_first_as_sent(pairs, "a"), "+12 ");
  EXPECT_EQ(form_first_as_sent(pairs, "missing"), std::nullopt);
  EXPECT_EQ(form_first(pairs, "a"), "+12");
  EXPECT_EQ(form_first(pairs, "b"), "");
  EXPECT_EQ(form_first(pairs, "missing"), "");
  struct Case {
    const char* key;
    std::optional<double> decimal;
    std::optional<int64_t> integer;
    std::optional<uint64_t> whole;
  };
  const Case cases[] = {
      {"a", 12, 12, 12},                       // the first value counts, trimmed
      {"b", {}, {}, {}},                       // blanks only
      {"c", {}, {}, {}},                       // overflow
      {"d", {}, {}, {}},                       // not finite
      {"n", {}, {}, {}},
      {"e", -5, -5, {}},                       // a whole number has no sign but "+"
      {"f", 12, 12, 12},                       // Unicode white space
      {"g", 7, 7, 7},
      {"h", -7, -7, {}},
      {"missing", {}, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(form_decimal(pairs, c.key), c.decimal) << c.key;
    EXPECT_EQ(form_integer(pairs, c.key), c.integer) << c.key;
    EXPECT_EQ(form_whole_number(pairs, c.key), c.whole) << c.key;
  }
  // Values come back in the order sent, each one trimmed.
  EXPECT_EQ(form_all(pairs, "a"), (std::vector<std::string_view>{"+12", "x"}));
  EXPECT_EQ(form_all_as_sent(pairs, "a"), (std::vector<std::string_view>{"+12 ", "x"}));
  EXPECT_TRUE(form_all(pairs, "missing").empty());
}

TEST(FormReaders, UntickedAreTheListedValuesNoTickedValueEqualsExactly) {
  struct Case {
    const char* body;
    std::vector<std::string> unticked;
  };
  const Case cases[] = {
      {"all=Ships&all=Rigs&show=Rigs", {"Ships"}},
      {"all=Ships&all=Rigs", {"Ships", "Rigs"}},                  // nothing ticked: all of them
      {"all=A&show=B&all=A&all=%20B", {"A", "A", " B"}},          // as sent, duplicates kept
      {"show=Rigs", {}},
      {"", {}},
  };
  // A browser leaves unticked boxes out of a form, so the page also sends the full list under all,
  // and the difference is what was unticked. In the third case B is ticked but the list holds it
  // with a leading blank, so the two differ and it counts as unticked.
  for (const Case& c : cases) EXPECT_EQ(form_unticked(read_form_pairs(c.body), "all", "show"), c.unticked) << c.body;
}

// A handler that stores what its typed form read, as a feature's action would.
struct StoringAction {
  // Neither field is required, so a body may carry just one of them.
  static constexpr FormField FIELDS[] = {{"amount", FieldKind::Decimal}, {"monitor", FieldKind::Unsigned}};
  // Gains one entry for each accepted post and keeps it across posts until a test clears it.
  std::vector<std::pair<std::optional<double>, std::optional<uint64_t>>> stored;

  // Builds a fresh router for each post and sends the body through dispatch, so the route's own
  // handling is exercised too. The handler captures this, which is fine because the router ends
  // before the action does.
  HttpResponse post(std::string body) {
    Router router;
    router.add("POST", "/act", [this](HttpRequest& request) {
      auto form = TypedForm::read(request.body, FIELDS);
      // Returning here, before anything is appended, is what keeps a refused form from being
      // stored.
      if (!form) return form.error();
      stored.emplace_back(form->decimal("amount"), form->unsigned_integer("monitor"));
      return HttpResponse::text(200, "stored");
    }, BodyKind::Form);
    HttpRequest request = HttpRequest::from_target("POST", "/act");
    request.headers.emplace_back("content-type", "application/x-www-form-urlencoded");
    request.body = std::move(body);
    return router.dispatch(request);
  }
};

TEST(FormReaders, NumbersThatDontReadAsTheirKindStoreNothing) {
  struct Case {
    const char* body;
    const char* reason;
  };
  // 18446744073709551616 is one more than the largest 64-bit unsigned number. The last two bodies
  // are refused although no field is required, since at least one declared field has to be
  // present.
  const Case refused[] = {
      {"amount=inf", "amount: not a finite number"},
      {"amount=-Infinity", "amount: not a finite number"},
      {"amount=1e999", "amount: not a finite number"},
      {"amount=nan", "amount: not a finite number"},
      {"amount=1.5x", "amount: invalid float literal"},
      {"amount=", "amount: invalid float literal"},
      {"monitor=-1", "monitor: invalid digit found in string"},
      {"monitor=two", "monitor: invalid digit found in string"},
      {"monitor=18446744073709551616", "monitor: invalid digit found in string"},
      {"", "none of the form's fields"},
      {"other=1", "none of the form's fields"},
  };
  // One action takes all the refused bodies, so the single check after the loop covers each of
  // them.
  StoringAction action;
  for (const auto& c : refused) {
    auto answer = action.post(c.body);
    EXPECT_EQ(answer.status, 422) << c.body;
    EXPECT_EQ(answer.body, std::string("Failed to deserialize form body: ") + c.reason) << c.body;
  }
  EXPECT_TRUE(action.stored.empty());

  struct Read {
    const char* body;
    std::optional<double> amount;
    std::optional<uint64_t> monitor;
  };
  // 1e-999 is too small for a double and reads as 0, while 1e999 above is refused as not finite. A
  // leading plus is accepted, and 18446744073709551615 is the largest value that fits.
  const Read read[] = {
      {"amount=2.5&monitor=2", 2.5, 2},
      {"amount=-1e3&monitor=%2B0", -1000.0, 0},
      {"amount=1e-999&monitor=18446744073709551615", 0.0, 18446744073709551615u},
      {"monitor=3", std::nullopt, 3},
  };
  for (const auto& c : read) {
    // Cleared so that the comparison sees only the entry from this body.
    action.stored.clear();
    EXPECT_EQ(action.post(c.body).status, 200) << c.body;
    EXPECT_EQ(action.stored, (decltype(action.stored){{c.amount, c.monitor}})) << c.body;
  }
}

TEST(FormReaders, TypedFormsRefuseChoicesTheFormDoesntOfferAndControlCharactersInTexts) {
  static constexpr std::string_view ON_OFF[] = {"0", "1"};
  const FormField fields[] = {{"on", FieldKind::Text, false, ON_OFF}, {"note"}, {"raw", FieldKind::RawText}};
  struct Case {
    const char* body;
    const char* refused;  // none: read
  };
  // Line breaks and tabs are allowed in a text, but NUL, escape and delete are not; a RawText
  // field takes them. Choices are compared untrimmed, so a blank before 1 is refused, unlike in a
  // page form.
  const Case cases[] = {
      {"on=1", nullptr},
      {"on=0&note=two%0D%0Alines%09tabbed", nullptr},
      {"raw=%00%1B", nullptr},  // its action judges it
      {"on=maybe", "on: not one of the form's choices"},
      {"on=", "on: not one of the form's choices"},
      {"on=%201", "on: not one of the form's choices"},
      {"note=a%00b", "note: holds a control character"},
      {"note=%1B%5B2J", "note: holds a control character"},
      {"note=%7F", "note: holds a control character"},
  };
  for (const Case& c : cases) {
    auto form = TypedForm::read(c.body, fields);
    if (!c.refused) {
      EXPECT_TRUE(form) << c.body;
      continue;
    }
    ASSERT_FALSE(form) << c.body;
    EXPECT_EQ(form.error().status, 422) << c.body;
    EXPECT_EQ(form.error().body, std::string("Failed to deserialize form body: ") + c.refused) << c.body;
  }
  auto form = TypedForm::read("note=&raw=x", fields);
  ASSERT_TRUE(form);
  // given tells an emptied field from one that wasn't sent; text gives an empty string in both
  // cases.
  EXPECT_EQ(form->given("note"), "");
  EXPECT_EQ(form->given("on"), std::nullopt);
}

TEST(FormReaders, APageFormReadsWhenOneOfItsFieldsReadsAndNoneHoldsWhatItRefuses) {
  static constexpr std::string_view MODES[] = {"add", "remove"};
  // The last two values of count are its lowest and highest accepted numbers, so 10 reads and 11
  // doesn't.
  const FormField page[] = {{"amount", FieldKind::Decimal},
                            {"count", FieldKind::Integer, false, {}, 1, 10},
                            {"mode", FieldKind::Text, false, MODES},
                            {"name"}};
  struct Case {
    const char* body;
    bool reads;
  };
  // A number that doesn't read is tolerated when another field does, so count=x passes beside an
  // empty name. An unlisted choice or a control character refuses the whole form, even next to a
  // good amount. Undeclared fields don't count as reading.
  const Case cases[] = {
      {"amount=%202.5%20", true},
      {"count=x&name=", true},                    // an emptied text is what the form sends
      {"amount=x&count=1e3&name=Ava", true},      // the action keeps the stored numbers
      {"mode=%20add&amount=x", true},             // choices are read trimmed, as the actions read them
      {"amount=1e999&count=x", false},
      {"count=11", false},                      // outside what the page's input takes
      {"count=%2B10", true},
      {"amount=inf&count=&other=1", false},
      {"mode=maybe&amount=1", false},
      {"name=Ava&name=B%00", false},             // every value of a text counts
      {"name=%01", false},
      {"", false},
      {"slots=-1&kind=%00", false},
  };
  for (const Case& c : cases) {
    auto form = read_page_form(c.body, page);
    EXPECT_EQ(form.has_value(), c.reads) << c.body;
    // An accepted form hands back all its pairs untouched, including numbers that didn't read, so
    // the action must still check each value it uses.
    if (form) EXPECT_EQ(*form, read_form_pairs(c.body)) << c.body;
    else EXPECT_EQ(form.error(), PAGE_FORM_REFUSED) << c.body;
  }
}

}  // namespace
}  // namespace brelvix::app

/*
 * Holds a constant table of examples, one entry per rule id, and gives access to it as a whole or
 * by id. An entry names the file concerned and pairs a text that breaks the rule with one that
 * doesn't. For the entries up to EVC302 both texts are contents of that file; from EVC401 on they
 * are sentences, since those cases concern the file system, size limits or the checker itself and
 * not something a short script could show. The table is built at compile time and never changes,
 * so both functions hand out views of it without copying.
 */
#include "check/RuleExamples.h"

#include <algorithm>

namespace {

// Event files hold these events; text.csv rows replace the example table.
// clang-format off
constexpr tRuleExample kExamples[] = {
    {"EVC001", "Events/a.txt",
     R"(event = {
  id = 1
  random = no
  name = EVT
  desc = EVT
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = no
  name = EVT
  desc = EVT
}
)"},
    {"EVC002", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  name = EVT
  desc = EVT
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC003", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { event = 99 }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { event = 2 }
}
event = {
  id = 2
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC004", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = trigger which = 99 } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = trigger which = 2 } }
}
event = {
  id = 2
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC005", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  random = no
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC006", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  name = EVT
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC007", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  desc = EVT
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC008", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  style = 1
  style = 2
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  style = 1
}
)"},
    {"EVC009", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { year = 1500 }
  date = { year = 1501 }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { year = 1500 }
}
)"},
    {"EVC010", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  deathdate = { year = 1600 }
  deathdate = { year = 1601 }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  deathdate = { year = 1600 }
}
)"},
    {"EVC011", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  offset = 10
  offset = 20
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  offset = 10
}
)"},
    {"EVC012", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { ai = no }
  trigger = { atwar = no }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { ai = no atwar = no }
}
)"},
    {"EVC013", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = {
    name = EVT
    command = { type = religion which = protestant }
    command = { type = religiousrevolt which = 1 }
  }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = {
    name = EVT
    command = { type = religion which = protestant }
  }
}
)"},
    {"EVC014", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = war which = SWE } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = war which = DAN } }
}
)"},
    {"EVC015", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { exists = SWE }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { exists = DAN }
}
)"},
    {"EVC016", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { event = 1 }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { event = 2 }
}
event = {
  id = 2
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC017", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = trigger which = 1 } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = trigger which = 2 } }
}
event = {
  id = 2
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC018", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = {
    name = EVT
    command = { type = independence which = DAN }
    command = { type = alliance which = DAN }
  }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = {
    name = EVT
    command = { type = independence which = DAN }
  }
  action_b = {
    name = EVT
    command = { type = alliance which = DAN }
  }
}
)"},
    {"EVC019", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { exists = FIN }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { exists = DAN }
}
)"},
    {"EVC020", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = NO_SUCH_KEY
  desc = EVT
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC021", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { and = { ai = no } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { ai = no }
}
)"},
    {"EVC022", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { not = { or = { ai = yes atwar = yes } } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { ai = no atwar = no }
}
)"},
    {"EVC023", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { or = { or = { ai = no atwar = no } stability = 1 } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { or = { ai = no atwar = no stability = 1 } }
}
)"},
    {"EVC031", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = no
  name = EVT
  desc = EVT
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC032", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = no
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = trigger which = 2 } }
}
event = {
  id = 2
  country = SWE
  random = no
  name = EVT
  desc = EVT
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = trigger which = 2 } }
}
event = {
  id = 2
  country = SWE
  random = no
  name = EVT
  desc = EVT
}
)"},
    {"EVC033", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { event = 2 }
}
event = {
  id = 2
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = bogus } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { event = 2 }
}
event = {
  id = 2
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash value = 5 } }
}
)"},
    {"EVC034", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = trigger which = 2 } }
}
event = {
  id = 2
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = bogus } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = trigger which = 2 } }
}
event = {
  id = 2
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash value = 5 } }
}
)"},
    {"EVC041", "text.csv",
     R"(SWE;Sweden;
EVT;text
)",
     R"(SWE;Sweden;
DAN;Denmark;
EVT;text
)"},
    {"EVC051", "Events/a.txt",
     R"(event = {
  id = 1
  # evcheck: ignore EVC001
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC101", "Events/a.txt",
     R"(events = {
  id = 1
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC102", "Events/a.txt",
     R"(event = 1
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC103", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  offset = ten
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  offset = 10
}
)"},
    {"EVC104", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = maybe
  name = EVT
  desc = EVT
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC105", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  id = 2
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC111", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = 1500
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { year = 1500 }
}
)"},
    {"EVC112", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { year = 1500 }
}
)"},
    {"EVC113", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { week = 1 year = 1500 }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { year = 1500 }
}
)"},
    {"EVC114", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { day = 1 day = 2 year = 1500 }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { day = 1 year = 1500 }
}
)"},
    {"EVC115", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { day = first year = 1500 }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { day = 1 year = 1500 }
}
)"},
    {"EVC116", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { month = may month = june year = 1500 }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { month = may year = 1500 }
}
)"},
    {"EVC117", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { month = janvier year = 1500 }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { month = january year = 1500 }
}
)"},
    {"EVC118", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { year = 1500 year = 1501 }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { year = 1500 }
}
)"},
    {"EVC119", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { year = soon }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  date = { year = 1500 }
}
)"},
    {"EVC121", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { year = soon }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { year = 1500 }
}
)"},
    {"EVC122", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { ai = maybe }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { ai = no }
}
)"},
    {"EVC123", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { owned = 21 }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { owned = { province = 21 } }
}
)"},
    {"EVC124", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { ai = { value = no } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { ai = no }
}
)"},
    {"EVC125", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { alliance = { country = DAN } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { alliance = { country = SWE country = DAN } }
}
)"},
    {"EVC126", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { owned = { province = 21 data = DAN province = 22 } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { owned = { province = 21 data = DAN } }
}
)"},
    {"EVC127", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { provincereligion = { prov = 21 data = catholic } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { provincereligion = { province = 21 data = catholic } }
}
)"},
    {"EVC131", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { atpeace = yes }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { atwar = no }
}
)"},
    {"EVC132", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { continent = eurasia }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { continent = europe }
}
)"},
    {"EVC133", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { domestic = { type = serfdon value = 3 } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { domestic = { type = serfdom value = 3 } }
}
)"},
    {"EVC134", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { religion = confucian }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  trigger = { religion = confucianism }
}
)"},
    {"EVC135", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = technology which = western } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = technology which = latin } }
}
)"},
    {"EVC136", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = money value = 5 } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash value = 5 } }
}
)"},
    {"EVC141", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = cash }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash value = 5 } }
}
)"},
    {"EVC142", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash amount = 5 } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash value = 5 } }
}
)"},
    {"EVC143", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash value = 5 value = 6 } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash value = 5 } }
}
)"},
    {"EVC144", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash value = 5 } }
}
)"},
    {"EVC145", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash which = SWE value = 5 } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash value = 5 } }
}
)"},
    {"EVC146", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash value = five } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT command = { type = cash value = 5 } }
}
)"},
    {"EVC151", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = EVT
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT }
}
)"},
    {"EVC152", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT text = EVT }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT }
}
)"},
    {"EVC153", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT name = EVT }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT }
}
)"},
    {"EVC154", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = { key = EVT } }
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
  action_a = { name = EVT }
}
)"},
    {"EVC201", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = "EVT
  desc = EVT
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = "EVT"
  desc = EVT
}
)"},
    {"EVC202", "Events/a.txt",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
= yes
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC203", "Events/a.txt",
     R"(event = {
  id = 1 = 2
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC204", "Events/a.txt",
     R"(event {
  id = 1
}
)",
     R"(event = {
  id = 1
  country = SWE
  random = yes
  name = EVT
  desc = EVT
}
)"},
    {"EVC301", "text.csv",
     R"(SWE;Sweden;
DAN;Denmark;
EVT text
)",
     R"(SWE;Sweden;
DAN;Denmark;
EVT;text
)"},
    {"EVC302", "text.csv",
     R"(SWE;Sweden;
DAN;Denmark
EVT;text
)",
     R"(SWE;Sweden;
DAN;Denmark;
EVT;text
)"},
    {"EVC401", "", "An event file that the checker may not read (its rights forbid it).", "The same file, readable by the user who runs the checker."},
    {"EVC402", "", "A table or event file that is not there, or that cannot be opened.", "The file in its place, under the name the game uses."},
    {"EVC403", "", "A file that another program shortens while the checker reads it.", "The file left alone until the run has ended."},
    {"EVC409", "", "A file on a disk or share that fails while it is read.", "The file copied to a disk that reads it whole."},
    {"EVC411", "", "16 381 events in the mod, or 16 381 blocks in one braced list.", "At most 16 380 of each: events merged or moved to another mod."},
    {"EVC412", "", "No script causes it: it is a fault of the checker.", "Report it, with the mod, as a bug of evcheck."},
    {"EVC499", "", "No script causes it: it is a fault of the checker.", "Report it, with the mod, as a bug of evcheck."},
};
// clang-format on

}  // namespace

// Gives every example in table order, which is ascending by id. The second text of an entry is
// right with regard to that entry's own rule, not to all of them: the corrected event of EVC001
// gains a country but keeps "random = no", and the same text stands as the faulty one of EVC031.
// Code that runs the examples should therefore look for the entry's own id in the result and not
// expect an empty report.
std::span<const tRuleExample> RuleExamples() {
  // The array converts to a span that takes its length from the array type, so an added entry is
  // included without a count to update. The array has static storage, so the span stays valid for
  // the whole run.
  return kExamples;
}

// Finds the example of one rule, or returns null when there is none, so a caller must test the
// result before using it. The id has to match in full, case included: "EVC031" is found, while
// "evc031", "EVC31" and "EVC024" give null. The pointer refers to the table itself; it stays valid
// for the whole run and must not be deleted.
const tRuleExample* ExampleOf(std::string_view id) {
  // The ids have gaps, so the position can't be computed from the number: EVC023 is followed
  // directly by EVC031, which stands at index 23. The search goes from the front and compares each
  // id, so it doesn't rely on the ids being sorted. If two entries had the same id, the first
  // would be returned and the second could be reached only through RuleExamples.
  auto found = std::find_if(std::begin(kExamples), std::end(kExamples),
                            [&](const tRuleExample& example) { return example.Id == id; });
  // For a built-in array the iterator is a plain pointer, so the result can be returned as it is.
  // The end pointer refers to no entry, and turning it into null keeps a caller from reading past
  // the table.
  return found != std::end(kExamples) ? found : nullptr;
}

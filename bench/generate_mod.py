#!/usr/bin/env python3
"""Writes a synthetic mod for measuring evcheck: country.csv, text.csv and an
Events folder, as a mod holds them on disk (CR LF line ends, ASCII text).

The events look like those of a large mod: country or province scope, dates
on some, random on others, nested trigger conditions, two to four choices
with several commands each, quoted text keys, comments. Through the whole id
range runs a reverse trigger chain: every event's first choice triggers the
event with the next lower id, and the event with the highest id is random, so
that finding what can happen has to follow the chain from the top down. The
files come in an order unrelated to the ids they hold.

    generate_mod.py OUTDIR [--events N] [--per-file N] [--chain-only] [--findings] [--seed N]

--chain-only writes only the chain: events with an id and one choice that
triggers the next lower id, the highest one random, and nothing else.

--findings writes events that each break 12 rules, in the way a careless mod
does: no scope and no "random", repeated parameters, tests and triggers of
events that do not exist, text keys that text.csv lacks, a bracket around a
single condition, and nothing that triggers them. 16 380 events give 196 560
findings, for measuring the formats that list them.

--large writes large events: a trigger of some 130 conditions, nested ones among them, and four
choices of 45 commands each, as a generator of events might. --one-line
writes each file as one line without a line end: no comments, and every
event with a long description written out in place of a text key.
"""

import argparse
import os
import random

FIRST_ID = 100000

CONDITIONS_PLAIN = [
    ("ai", lambda r: r.choice(["yes", "no"])),
    ("atwar", lambda r: r.choice(["yes", "no"])),
    ("badboy", lambda r: str(r.randint(1, 30))),
    ("continent", lambda r: r.choice(["europe", "asia", "africa", "america"])),
    ("countrysize", lambda r: str(r.randint(1, 40))),
    ("cot", lambda r: str(r.randint(1, 1500))),
    ("discovered", lambda r: str(r.randint(1, 1500))),
    ("flag", lambda r: "flag_%d" % r.randint(1, 400)),
    ("infra", lambda r: str(r.randint(1, 9))),
    ("land", lambda r: str(r.randint(1, 9))),
    ("religion", lambda r: r.choice(["catholic", "protestant", "orthodox", "sunni"])),
    ("stability", lambda r: str(r.randint(-3, 3))),
    ("year", lambda r: str(r.randint(1419, 1819))),
]

COMMANDS_VALUE = ["cash", "stability", "badboy", "treasury", "inflation", "manpower", "vp",
                  "infra", "land", "naval", "trade"]
COMMANDS_PROVINCE = ["addcore", "removecore", "revolt", "heretic", "capital"]
COMMANDS_TAG = ["alliance", "war", "vassal", "dynastic", "breakdynastic", "inherit"]


WORDS = ["the", "king", "of", "our", "realm", "has", "sent", "word", "that", "armies",
         "gather", "near", "border", "and", "merchants", "fear", "for", "their", "ships"]


class Mod:
    def __init__(self, rng, count, large=False, one_line=False):
        self.rng = rng
        self.count = count
        self.large = large
        self.one_line = one_line
        self.tags = self.make_tags(160)
        self.text_lines = []

    def make_tags(self, number):
        tags = set()
        while len(tags) < number:
            tags.add("".join(self.rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(3)))
        tags.discard("END")
        return sorted(tags)

    def tag(self):
        return self.rng.choice(self.tags)

    def condition(self, depth):
        r = self.rng
        pick = r.random()
        if depth < 3 and pick < 0.25:
            kind = r.choice(["and", "or", "not"])
            inner = " ".join(self.condition(depth + 1) for _ in range(r.randint(1, 3)))
            return "%s = { %s }" % (kind, inner)
        if pick < 0.35:
            return "exists = %s" % self.tag()
        if pick < 0.45:
            return "event = %d" % r.randint(FIRST_ID, FIRST_ID + self.count + 50)
        if pick < 0.55:
            return "%s = { country = %s country = %s }" % (
                r.choice(["war", "alliance", "vassal", "dynastic"]), self.tag(), self.tag())
        if pick < 0.62:
            return "owned = { province = %d data = %s }" % (r.randint(1, 1500), self.tag())
        if pick < 0.68:
            return "relation = { country = %s value = %d }" % (self.tag(), r.randint(-200, 200))
        key, value = r.choice(CONDITIONS_PLAIN)
        return "%s = %s" % (key, value(r))

    def command(self):
        r = self.rng
        pick = r.random()
        if pick < 0.35:
            return "command = { type = %s value = %d }" % (r.choice(COMMANDS_VALUE),
                                                        r.randint(-100, 200))
        if pick < 0.5:
            return "command = { type = %s which = %d }" % (r.choice(COMMANDS_PROVINCE),
                                                        r.randint(1, 1500))
        if pick < 0.65:
            return "command = { type = %s which = %s }" % (r.choice(COMMANDS_TAG), self.tag())
        if pick < 0.72:
            return "command = { type = relation which = %s value = %d }" % (
                self.tag(), r.randint(-200, 200))
        if pick < 0.8:
            return "command = { type = %s which = %d value = %d }" % (
                r.choice(["inf", "cav", "art", "fortress"]), r.randint(1, 1500),
                r.randint(1, 20000))
        if pick < 0.86:
            return "command = { type = sleepevent which = %d }" % r.randint(
                FIRST_ID, FIRST_ID + self.count)
        if pick < 0.92:
            return "command = { type = setflag which = flag_%d }" % r.randint(1, 400)
        return "command = { type = revoltrisk which = %d value = %d }" % (r.randint(30, 720),
                                                                         r.randint(1, 5))

    def event(self, event_id):
        r = self.rng
        lines = [] if self.one_line else [
            "#(%d) a synthetic event of the benchmark" % r.randint(1419, 1819)]
        lines += ["event = {", "\tid = %d" % event_id]
        top = event_id == FIRST_ID + self.count - 1
        if top or r.random() < 0.1:
            lines.append("\trandom = yes")
        elif r.random() < 0.7:
            lines.append("\trandom = no")
        if r.random() < 0.85:
            lines.append("\tcountry = %s" % self.tag())
        else:
            lines.append("\tprovince = %d" % r.randint(1, 1500))
        name_key = "EVENTNAME%d" % event_id
        desc_key = "EVENTHIST%d" % event_id
        lines.append('\tname = "%s"%s' % (name_key, "" if self.one_line else " # a name"))
        self.text_lines.append("%s;The event %d;;;;;;;;;;;x" % (name_key, event_id))
        if self.one_line:
            lines.append('\tdesc = "%s"' % " ".join(r.choices(WORDS, k=1800)))
        else:
            lines.append('\tdesc = "%s"' % desc_key)
            self.text_lines.append("%s;What happens in event %d, told at some length.;;;;;;;;;;;x"
                                   % (desc_key, event_id))
        if r.random() < 0.15:
            lines.append("\tdate = { day = %d month = %s year = %d }" % (
                r.randint(1, 28), r.choice(["january", "may", "october"]), r.randint(1419, 1819)))
        if self.large or r.random() < 0.8:
            lines.append("\ttrigger = {")
            for _ in range(r.randint(125, 135) if self.large else r.randint(1, 4)):
                lines.append("\t\t" + self.condition(1))
            lines.append("\t}")
        for index, key in enumerate(["action_a", "action_b", "action_c", "action_d"]
                                    [:4 if self.large else r.randint(2, 4)]):
            action_key = "ACTIONNAME%d%s" % (event_id, "ABCD"[index])
            self.text_lines.append("%s;Choice %s;;;;;;;;;;;x" % (action_key, "ABCD"[index]))
            lines.append("\t%s = {" % key)
            lines.append('\t\tname = "%s"' % action_key)
            if index == 0 and event_id > FIRST_ID:
                lines.append("\t\tcommand = { type = trigger which = %d }" % (event_id - 1))
            for _ in range(45 if self.large else r.randint(1, 5)):
                lines.append("\t\t" + self.command())
            lines.append("\t}")
        lines.append("}")
        return lines

    @staticmethod
    def findings_event(event_id):
        # EVC001, EVC002, EVC031 (no scope, no "random", nothing triggers it),
        # EVC006, EVC007, EVC008, EVC011 (repeated), EVC020 (missing keys),
        # EVC003, EVC012, EVC021 (trigger), EVC004 (choice).
        return ["event = {", "\tid = %d" % event_id,
                '\tname = "NONAME%d"' % event_id, "\tname = NONAME", "\tdesc = NODESC",
                "\tdesc = NODESC", "\tstyle = 1", "\tstyle = 2", "\toffset = 1", "\toffset = 2",
                "\ttrigger = { event = %d }" % (FIRST_ID - 1),
                "\ttrigger = { or = { ai = yes } }",
                "\taction_a = { command = { type = trigger which = %d } }" % (FIRST_ID - 2),
                "}"]

    def chain_event(self, event_id):
        lines = ["event = {", "\tid = %d" % event_id]
        if event_id == FIRST_ID + self.count - 1:
            lines.append("\trandom = yes")
        if event_id > FIRST_ID:
            lines.append("\taction_a = { command = { type = trigger which = %d } }"
                         % (event_id - 1))
        lines.append("}")
        return lines


def write(path, lines):
    with open(path, "w", newline="\r\n", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def write_one_line(path, lines):
    with open(path, "w", encoding="ascii") as out:
        out.write(" ".join(line.strip() for line in lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("outdir")
    parser.add_argument("--events", type=int, default=16380)
    parser.add_argument("--per-file", type=int, default=200)
    parser.add_argument("--chain-only", action="store_true")
    parser.add_argument("--findings", action="store_true")
    parser.add_argument("--large", action="store_true")
    parser.add_argument("--one-line", action="store_true")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    mod = Mod(rng, args.events, args.large, args.one_line)
    events_dir = os.path.join(args.outdir, "Events")
    os.makedirs(events_dir, exist_ok=True)

    starts = list(range(FIRST_ID, FIRST_ID + args.events, args.per_file))
    # File names in an order unrelated to the ids they hold.
    order = list(range(len(starts)))
    rng.shuffle(order)
    for position, start in zip(order, starts):
        lines = []
        for event_id in range(start, min(start + args.per_file, FIRST_ID + args.events)):
            if args.chain_only:
                lines += mod.chain_event(event_id)
            elif args.findings:
                lines += mod.findings_event(event_id)
            else:
                lines += mod.event(event_id)
        (write_one_line if args.one_line else write)(
            os.path.join(events_dir, "events_%04d.txt" % position), lines)

    write(os.path.join(args.outdir, "country.csv"), ["%s;x" % t for t in mod.tags] + ["END;"])
    text = ["# key;english;french;german;...", *("%s;Country %s;;;;;;;;;;;x" % (t, t)
                                                   for t in mod.tags)]
    write(os.path.join(args.outdir, "text.csv"), text + mod.text_lines)


if __name__ == "__main__":
    main()

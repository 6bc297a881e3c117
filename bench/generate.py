#!/usr/bin/env python3
"""Generates large, realistic script sources and replacement lists for the benchmarks.

  generate.py source ipp|ruby LINES PATH   a source of about LINES lines (LF line ends)
  generate.py source rubyplain LINES PATH  Ruby landmarks, then code the list applies to whole
  generate.py list ipp|ruby ENTRIES PATH   a list of ENTRIES entries whose find texts occur
                                           in the sources of that dialect
  generate.py tree ipp|ruby FILES PATH     a mod's script tree: FILES sources of about 400
                                           lines each, a hundred to a folder, named NAME.ipp
                                           or NAME.rb

Everything is deterministic: the same arguments give the same bytes.
"""
import os
import random
import sys

VERBS = ["Get", "Set", "Add", "Remove", "Has", "Is", "Move", "Create", "Destroy", "Play",
         "Float", "Give", "Take", "Use", "Check", "Wield", "Drop", "Open", "Close", "Lock",
         "Unlock", "Find", "Count", "Reg"]
NOUNS = ["Critter", "Item", "Obj", "Tile", "Map", "Party", "Dude", "Skill", "Stat", "Perk",
         "Trait", "Sfx", "Anim", "Msg", "Timer", "Elev", "Rot", "Script", "Light", "Qty",
         "Car", "Door", "Container", "Weapon", "Armor", "Inven", "Karma", "Rep", "Town",
         "Quest", "Gvar", "Proto", "Flag", "Hp", "Ap", "Xp", "Level", "Gold", "Time", "Day",
         "Hour", "Sound"]
WORDS = ["Hello", "there", "stranger", "you", "look", "tired", "the", "door", "is", "locked",
         "go", "away", "Vault", "city", "water", "chip", "I", "need", "help", "now", "Ahh",
         "what", "do", "want", "caps", "trade", "leave", "me", "alone", "friend"]
CONSTANTS = ["DOOR_STATE", "GUARD_COUNT", "QUEST_DONE", "HERE_BEFORE", "KILLED_RAIDERS",
             "TALKED_TO_ARADESH", "SLAVER_RAID", "CAR_FUEL", "MET_MARCUS", "KARMA_LEVEL",
             "VAULT_WATER", "DEN_GANGWAR", "TIMES_TALKED", "ANGRY", "FLEEING"]


def snake(name):
    """GetCritter -> get_critter."""
    out = []
    for i, c in enumerate(name):
        if c.isupper() and i > 0:
            out.append("_")
        out.append(c.lower())
    return "".join(out)


# The calls a source uses, in a fixed order; lists take their find texts from here.
IPP_CALLS = [v + n for n in NOUNS for v in VERBS]                   # 1008 names
RUBY_CALLS = [snake(v + n) + "(" for n in NOUNS for v in VERBS]      # "get_critter(" ...


def list_finds(dialect):
    """Find text -> replacement text, in the order lists take them (spread over the calls)."""
    calls = IPP_CALLS if dialect == "ipp" else RUBY_CALLS
    rng = random.Random(7)
    order = list(range(len(calls)))
    rng.shuffle(order)
    pairs = []
    for i in order:
        find = calls[i]
        if dialect == "ipp":
            pairs.append((find, snake(find)))              # GetCritter -> get_critter
        else:
            pairs.append((find, "bis_" + find))            # get_critter( -> bis_get_critter(
    return pairs


def write_list(dialect, entries, path):
    pairs = list_finds(dialect)
    if entries > len(pairs):
        sys.exit(f"generate.py: at most {len(pairs)} entries")
    with open(path, "w", newline="") as out:
        out.write("// generated list for the benchmarks\r\n")
        for find, repl in pairs[:entries]:
            out.write(f"{find}\t{repl}\r\n")


class ScriptWriter:
    """What both dialects' sources share: a prologue of the dialect's landmarks, then
    routines of random body lines until the source is long enough, then an epilogue.
    Each dialect gives its call names, its body lines and the shape of a routine."""

    CALLS = []
    INDENT = "  "         # the indent of the other routines
    ROUTINE = ""          # the first line of a routine, with {n} for its number
    ROUTINE_END = ""      # the line that closes its body
    TAB_EVERY = 1         # every how many routines is indented with a TAB
    EPILOGUE = ()         # lines after the last routine

    def __init__(self, rng):
        self.rng = rng

    def call(self):
        return self.rng.choice(self.CALLS)

    def prologue(self, emit):
        raise NotImplementedError

    def body_line(self, ind):
        raise NotImplementedError

    def write(self, out, lines):
        r = self.rng
        emit = out.append
        self.prologue(emit)
        routine = 0
        while len(out) < lines - len(self.EPILOGUE):
            ind = "\t" if routine % self.TAB_EVERY == 0 else self.INDENT
            emit(self.ROUTINE.format(n=routine))
            emit("begin")
            for _ in range(r.randrange(8, 40)):
                emit(self.body_line(ind))
            emit(self.ROUTINE_END)
            emit("")
            routine += 1
        for line in self.EPILOGUE:
            emit(line)


class IppWriter(ScriptWriter):
    """Prologue, Var block, forward declarations, routines, then the main block."""

    CALLS = IPP_CALLS
    ROUTINE = "function Routine{n}(who: integer): integer;"
    ROUTINE_END = "end;"
    TAB_EVERY = 5
    INDENT = "  "
    EPILOGUE = ("begin", "end.")

    def body_line(self, ind):
        r = self.rng
        n = r.randrange(1000)
        k = r.choice(CONSTANTS)
        kind = r.randrange(20)
        if kind == 0:
            return f"{ind}GVAR[GVAR_{k}]:={n};"
        if kind == 1:
            return f"{ind}MVAR[MVAR_{k}]:={r.randrange(10)};"
        if kind == 2:
            return f"{ind}LVAR[LVAR_{k}]:={n};"
        if kind == 3:
            return f"{ind}if {self.call()}(self_obj) = {n} then"
        if kind == 4:
            return f"{ind}if (x{n % 40} <> {n}) and ({self.call()}(dude_obj, {n}) >= 2) then begin"
        if kind == 5:
            return f"{ind}display_msg('{r.choice(WORDS)} {r.choice(WORDS)}, {r.choice(WORDS)}!');"
        if kind == 6:
            return f"{ind}display_msg(message_str(SCRIPT_REALNUM, {n}));"
        if kind in (7, 8):
            return f"{ind}{self.call()}(self_obj, {n});"
        if kind == 9:
            return f"{ind}x{n % 40} := {self.call()}(dude_obj) + {self.call()}({n});"
        if kind == 10:
            return f"{ind}float_msg(self_obj, message_str(SCRIPT_REALNUM, {n}), FLOAT_MSG_RED);"
        if kind == 11:
            return f"{ind}Giq_Option({r.randrange(10)}, SCRIPT_REALNUM, {n}, Node{n % 100:03d}, 50);"
        if kind == 12:
            return f"{ind}// {r.choice(WORDS)} {r.choice(WORDS)} {r.choice(WORDS)}"
        if kind == 13:
            return f"{ind}DebugPrint('GVAR_{k} changed');"
        if kind == 14:
            return f"{ind}end;"
        if kind == 15:
            return ""
        if kind == 16:
            return f"{ind}if GVAR[GVAR_{k}] = {n} then {self.call()}(dude_obj);"
        if kind == 17:
            return f"{ind}x{n % 40} := x{(n + 1) % 40} * 2 + {n};"
        if kind == 18:
            return f"{ind}float_msg(dude_obj, 'I don''t think so.', FLOAT_MSG_YELLOW);"
        return f"{ind}tile := tile_num_in_direction(tile_num(self_obj), {n % 6}, {n % 5});"

    def prologue(self, emit):
        emit("{ generated ipp script for the benchmarks }")
        emit("program bench;")
        emit("")
        emit("uses define, command;")
        emit("")
        emit("Var")
        for i in range(40):
            emit(f"  x{i}: integer;")
        emit("  tile: integer;")
        emit("  here: boolean;")
        for i in range(30):
            emit(f"function Node{i:03d}: integer;")
        emit("function Helper(a: integer; b: integer): integer;")


class RubyWriter(ScriptWriter):
    """Before, the landmark declaration, the commented header, exports, the skipped
    definition, then code with op_ calls."""

    CALLS = RUBY_CALLS
    ROUTINE = "procedure Routine{n}"
    ROUTINE_END = "end"
    TAB_EVERY = 4
    INDENT = "   "

    def call(self):
        return "op_" + super().call()

    def body_line(self, ind):
        r = self.rng
        n = r.randrange(1000)
        kind = r.randrange(16)
        if kind == 0:
            return f"{ind}op_set_global_var({n}, {r.randrange(10)});"
        if kind == 1:
            return f"{ind}if (op_global_var({n}) == {r.randrange(5)}) then begin"
        if kind == 2:
            return f"{ind}op_set_local_var({n % 20}, op_local_var({n % 20}) + 1);"
        if kind in (3, 4):
            return f"{ind}{self.call()}op_self_obj(), {n});"
        if kind == 5:
            return f"{ind}op_display_msg(op_message_str({n}, {n % 50 + 100}));"
        if kind == 6:
            return f"{ind}LVar{n % 30} := {self.call()}op_dude_obj()) + {n};"
        if kind == 7:
            return f"{ind}if ({self.call()}op_dude_obj(), {n % 18}) > {n % 7}) then begin"
        if kind == 8:
            return f"{ind}op_float_msg(op_self_obj(), op_message_str({n}, {n % 90 + 200}), 2);"
        if kind == 9:
            return f"{ind}end"
        if kind == 10:
            return ""
        if kind == 11:
            return f"{ind}call Node{n % 100:03d};"
        if kind == 12:
            return f"{ind}op_giq_option({n % 9}, {n}, {n % 90 + 100}, Node{n % 100:03d}, 50);"
        if kind == 13:
            return f"{ind}LVar{n % 30} := LVar{(n + 3) % 30} * 2 + {n};"
        if kind == 14:
            return f"{ind}op_add_timer_event(op_self_obj(), op_random(5, 10), {n % 4});"
        return f"{ind}{self.call()}{self.call()}op_self_obj()), {n});"

    def prologue(self, emit):
        emit("// generated Ruby script for the benchmarks")
        emit("procedure start;")
        emit("procedure talk_p_proc;")
        emit("procedure checkPartyMembersNearDoor;")
        for i in range(20):
            emit(f"variable LVar{i};")
        emit("export variable bench_shared;")
        emit("import variable dude_state;")
        for i in range(30):
            emit(f"procedure Node{i:03d};")
        emit("procedure checkPartyMembersNearDoor")
        emit("begin")
        for _ in range(10):
            emit(self.body_line("   "))
        emit("end")


class PlainRubyWriter(RubyWriter):
    """The landmarks only, then code lines without op_ prefixes: the replacement list
    applies to every code line as it stands in the source."""

    def write(self, out, lines):
        emit = out.append
        emit("// generated Ruby script: landmarks, then code the list applies to")
        emit("procedure checkPartyMembersNearDoor;")
        emit("export variable bench_shared;")
        emit("procedure checkPartyMembersNearDoor")
        emit("end")
        while len(out) < lines:
            line = self.body_line("   ").replace("op_", "")
            if line not in ("begin", "end"):
                emit(line)


WRITERS = {"ipp": IppWriter, "ruby": RubyWriter, "rubyplain": PlainRubyWriter}


def write_source(dialect, lines, path):
    rng = random.Random(1000 + lines)
    writer = WRITERS[dialect](rng)
    with open(path, "w", newline="") as out:
        # Written in blocks, so a ten-million-line source never sits whole in memory.
        chunked = _Chunked(out)
        writer.write(chunked, lines)
        chunked.flush()


class _Chunked(list):
    """A list the writers append to that goes to the file every few thousand lines;
    len() counts every line written so far."""

    def __init__(self, out):
        super().__init__()
        self.out = out
        self.written = 0

    def append(self, line):
        super().append(line)
        if super().__len__() >= 8192:
            self.flush()

    def flush(self):
        if super().__len__():
            self.out.write("\n".join(self))
            self.out.write("\n")
            self.written += super().__len__()
            self.clear()

    def __len__(self):
        return self.written + super().__len__()


TREE_LINES = 400
TREE_FOLDER_FILES = 100


def write_tree(dialect, files, path):
    extension = ".ipp" if dialect == "ipp" else ".rb"
    for i in range(files):
        folder = os.path.join(path, f"maps{i // TREE_FOLDER_FILES:02d}")
        os.makedirs(folder, exist_ok=True)
        writer = WRITERS[dialect](random.Random(50_000 + i))
        with open(os.path.join(folder, f"script{i:04d}{extension}"), "w", newline="") as out:
            lines = []
            writer.write(lines, TREE_LINES)
            out.write("\r\n".join(lines) + "\r\n")


def main(argv):
    kinds = ("source", "list", "tree")
    if len(argv) != 5 or argv[1] not in kinds or argv[2] not in WRITERS:
        sys.exit(__doc__)
    count = int(argv[3])
    if argv[1] == "source":
        write_source(argv[2], count, argv[4])
    elif argv[1] == "list":
        write_list(argv[2], count, argv[4])
    else:
        write_tree(argv[2], count, argv[4])


if __name__ == "__main__":
    main(sys.argv)

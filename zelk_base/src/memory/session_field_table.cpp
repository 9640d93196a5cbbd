// The one table of the session's field accessors. Each row names a field by its cell, its car
// (for the car blocks; car 1 is car block 0), its byte position, width and form, and the row
// key or setting name it serves. Rows of several cars repeat the entry per car.
#include "session_field_table.hpp"

#include <array>

namespace zelk::fields {

namespace {

using W = FieldWidth;
using F = FieldForm;
using C = FieldCell;
using U = FieldUse;

// Packs one row; the shorter helpers below and the table builder all go through it. Here car is
// the zero-based block index, while cw and cb take the 1-based number and subtract one. The
// defaults give a plain, non-float word used as a row, so a caller that needs is_float or use must
// spell out width and form before it.
constexpr SessionField entry(std::string_view key, C cell, int car, std::uint32_t offset, W width = W::Word,
                             F form = F::Plain, bool is_float = false, U use = U::Row) {
    // The cast is needed because braces reject narrowing a non-constant int to std::uint8_t. It
    // also wraps without a diagnostic: a car of -1 would be stored as 255, so car has to be a
    // valid index before it gets here.
    return {key, cell, static_cast<std::uint8_t>(car), {offset, width, form}, is_float, use};
}

// Car fields: car numbers 1..8 as the rows count them.
constexpr SessionField cw(std::string_view key, int car, std::uint32_t offset) {
    // Car 8 of the row c8blposi becomes block 7 at byte 128; the offset stays relative to that
    // car's own block. A car number of 0 would give -1 here, so numbering starts at 1.
    return entry(key, C::CarBlocks, car - 1, offset);
}
// Takes no car number: these rows are fixed to block 0, which is car 1. Width and form repeat
// entry's defaults just to reach the is_float argument behind them. Form stays Plain, so is_float
// is the one mark that sets such a row apart from a cw row.
constexpr SessionField cf(std::string_view key, std::uint32_t offset) {
    return entry(key, C::CarBlocks, 0, offset, W::Word, F::Plain, true);
}
// Same car shift as cw, but one byte wide. The flags are packed a byte apart, win1 brk at 3360 and
// win2 brk at 3361, so a word at 3360 would also take in the next three flags.
constexpr SessionField cb(std::string_view key, int car, std::uint32_t offset) {
    return entry(key, C::CarBlocks, car - 1, offset, W::Byte);
}
// The Session holds one physics record, so car is a fixed 0 and the byte offset alone finds the
// word. In the grip rows the surfaces lie 48 bytes apart: s1.sgrip is at 68 and s2.sgrip at 116,
// and sa.bgrip at 508 follows s9.bgrip at 460 by the same step.
constexpr SessionField pw(std::string_view key, std::uint32_t offset) {
    return entry(key, C::PhysicsRecord, 0, offset);
}
// Marks the row U::Setting, which tells its string apart from a row key: here it is a name from
// the settings text. Car is fixed at 0, so this helper can't describe a setting in another car's
// block. Width is the one property a caller may vary, as nonlinearsteering does with a byte.
constexpr SessionField setting(std::string_view name, C cell, std::uint32_t offset, W width = W::Word) {
    return entry(name, cell, 0, offset, width, F::Plain, false, U::Setting);
}
// Converts a word index of the blocks store to the byte offset that entry expects: word 1250 for
// fizpatch gives byte 5000. The bare index would land on byte 1250, in the middle of word 312.
constexpr std::uint32_t store_word(std::uint32_t word) {
    return word * 4;
}

}  // namespace

// A key is not unique. cur seg appears for car blocks 0 and 1, firstcom names bytes 1444 and 1452
// of the same car, and car1.TLF names byte 8 as ThreeState and byte 116 as Plain. The reverse
// holds too: currsegm and cur seg both name byte 120 of car block 0. A layout change therefore
// means moving each row that uses the offset, and a search by key alone can meet several rows.
constexpr SessionField hand_rows[] = {
    // CarBlocks: tyre choice, out state, clocks and set-up.
    entry("tyret 1", C::CarBlocks, 0, 0, W::Word, F::Optional),
    entry("tyret 1", C::CarBlocks, 1, 0, W::Word, F::Optional),
    entry("car1.TLF", C::CarBlocks, 0, 8, W::Word, F::ThreeState),
    entry("car2 gof", C::CarBlocks, 1, 8, W::Word, F::ThreeState),
    cw("car1aliv", 1, 24),
    cw("alive ti", 1, 24),
    cw("alive ti", 2, 24),
    cw("alive tr", 1, 36),
    cw("alive tr", 2, 36),
    cw("b bal 1", 1, 44),
    cw("b bal 1", 2, 44),
    cw("carnum1", 1, 48),
    cw("carnum1", 2, 48),
    cw("set g 1", 1, 52),
    cw("set g 1", 2, 52),
    cw("set h 1", 1, 56),
    cw("set h 1", 2, 56),
    cw("set s 1", 1, 60),
    cw("set s 1", 2, 60),
    cw("ste s 1", 1, 64),
    cw("ste s 1", 2, 64),
    cw("c1.steer", 1, 64),
    cw("car1digs", 1, 72),
    cw("car2digs", 2, 72),
    cw("car3digs", 3, 72),
    cw("car4digs", 4, 72),
    cw("lalive t", 1, 3152),
    cw("car1dnta", 1, 3344),
    cw("car1dntb", 1, 3348),
    cw("car1dntc", 1, 3352),
    cw("car1dntd", 1, 3356),
    cw("car2dnta", 2, 3344),
    cw("car2dntb", 2, 3348),
    cw("car2dntc", 2, 3352),
    cw("car2dntd", 2, 3356),
    // Impact octant marks.
    cw("oct0 dam", 1, 80),
    cw("oct1 dam", 1, 84),
    cw("oct2 dam", 1, 88),
    cw("oct3 dam", 1, 92),
    cw("oct4 dam", 1, 96),
    cw("oct5 dam", 1, 100),
    cw("oct6 dam", 1, 104),
    cw("oct7 dam", 1, 108),
    cw("oct 0", 2, 80),
    cw("oct 1", 2, 84),
    cw("oct 2", 2, 88),
    cw("oct 3", 2, 92),
    cw("oct 4", 2, 96),
    cw("oct 5", 2, 100),
    cw("oct 6", 2, 104),
    cw("oct 7", 2, 108),
    // Timing and checkpoints.
    cw("timetake", 1, 112),
    cw("car1.TLF", 1, 116),
    cw("currsegm", 1, 120),
    cw("cur seg", 1, 120),
    cw("cur seg", 2, 120),
    cw("currentb", 1, 124),
    cw("cur blp", 1, 124),
    cw("cur blp", 2, 124),
    cw("lastpace", 1, 132),
    cw("l p plyd", 1, 132),
    cw("l p plyd", 2, 132),
    cw("c1 n blp", 1, 128),
    cw("car2 blp", 2, 128),
    cw("car3 blp", 3, 128),
    cw("car4 blp", 4, 128),
    cw("c5blposi", 5, 128),
    cw("c6blposi", 6, 128),
    cw("c7blposi", 7, 128),
    cw("c8blposi", 8, 128),
    cw("near blp", 1, 128),
    cw("near blp", 2, 128),
    cw("car1 oor", 1, 136),
    cw("car2 oor", 2, 136),
    cw("outofrac", 1, 136),
    cw("outofrac", 2, 136),
    cw("car1.OOT", 1, 140),
    cw("car2 oot", 2, 140),
    cw("car3 oot", 3, 140),
    cw("car4 oot", 4, 140),
    cw("outoftim", 1, 140),
    cw("outoftim", 2, 140),
    cw("car1.RFN", 1, 144),
    cw("car2 rfn", 2, 144),
    cw("car3 rfn", 3, 144),
    cw("car4 rfn", 4, 144),
    cw("race fin", 1, 144),
    cw("race fin", 2, 144),
    // Motion.
    cw("zspddif", 1, 292),
    cw("zspddif", 2, 292),
    cw("rotspd x", 1, 296),
    cw("rotspd x", 2, 296),
    cw("rotspd y", 1, 300),
    cw("rotspd y", 2, 300),
    cw("rotspd z", 1, 304),
    cw("rotspd z", 2, 304),
    cw("carxspd", 1, 324),
    cw("carxspd", 2, 324),
    cw("xspddif", 1, 324),
    cw("xspddif", 2, 324),
    cw("carzspd", 1, 332),
    cw("carzspd", 2, 332),
    cw("zcarspd", 1, 332),
    cw("zcarspd", 2, 332),
    cw("whlspnf", 1, 336),
    cw("whlspnf", 2, 336),
    cw("fwhlspd", 1, 336),
    cw("fwhlspd", 2, 336),
    cw("whlspnb", 1, 340),
    cw("whlspnb", 2, 340),
    cw("rwhlspd", 1, 340),
    cw("rwhlspd", 2, 340),
    cw("car1 gea", 1, 364),
    cw("car2 gea", 2, 364),
    cw("car3 gea", 3, 364),
    cw("car4 gea", 4, 364),
    cw("car1revs", 1, 368),
    cw("yrotspd", 1, 408),
    cw("yrotspd", 2, 408),
    cw("wantyrotspd", 1, 412),
    cw("wantyrotspd", 2, 412),
    cw("steeringpul", 1, 416),
    cw("steeringpul", 2, 416),
    cw("rotspdpowr", 1, 428),
    cw("rotspdpowr", 2, 428),
    cw("rotspdspin", 1, 432),
    cw("rotspdspin", 2, 432),
    cw("rotspdhbrk", 1, 436),
    cw("rotspdhbrk", 2, 436),
    cw("c1overbt", 1, 440),
    cw("c2overbt", 2, 440),
    cw("c3overbt", 3, 440),
    cw("c4overbt", 4, 440),
    cw("ambrgbc1", 1, 460),
    cw("ambrgbc2", 2, 460),
    cw("car1shad", 1, 464),
    cw("c1 tyrec", 1, 480),
    cw("tctime", 1, 480),
    cw("tctime", 2, 480),
    cw("", 1, 484),
    cw("offtrack", 1, 488),
    cw("offcours", 1, 492),
    cw("nextofft", 1, 496),
    cw("nextoffc", 1, 500),
    cw("wetns", 1, 504),
    cw("wetns", 2, 504),
    cw("skidamt", 1, 508),
    cw("skidamt", 2, 508),
    cw("cpleft", 1, 524),
    cw("cpleft", 2, 524),
    // Heat, damage and wear (floats, car 1).
    cf("bwet", 528),
    cf("ttmpf", 532),
    cf("ttmpr", 536),
    cf("btmpf", 540),
    cf("btmpr", 544),
    cf("ctmp", 548),
    cf("engine", 552),
    cf("exhaust", 556),
    cf("turbo", 560),
    cf("cooling", 564),
    cf("clutch", 568),
    cf("diff", 572),
    cf("gearrvs", 576),
    cf("gear0", 580),
    cf("gear1", 584),
    cf("gear2", 588),
    cf("gear3", 592),
    cf("gear4", 596),
    cf("gear5", 600),
    cf("gear6", 604),
    cf("gear7", 608),
    cf("gearbox", 612),
    cf("whl1", 616),
    cf("whl2", 620),
    cf("whl3", 624),
    cf("whl4", 628),
    cf("bdywrk", 632),
    cf("body", 636),
    cf("elect", 640),
    cf("lights1", 644),
    cf("lights2", 648),
    cf("lights3", 652),
    cf("lights4", 656),
    cf("lightsf", 660),
    cf("lightsb", 664),
    cf("lights", 668),
    cf("steer", 672),
    cf("susp1", 676),
    cf("susp2", 680),
    cf("susp3", 684),
    cf("susp4", 688),
    cf("susp", 692),
    cf("brakes", 704),
    cf("tyres", 724),
    cf("tyre1", 708),
    cf("tyre2", 712),
    cf("tyre3", 716),
    cf("tyre4", 720),
    // Engine, brakes and grip factors; gear bits; ride heights and stiffnesses.
    cw("c1engpow", 1, 868),
    cw("engpower", 1, 868),
    cw("brakeefff", 1, 872),
    cw("brakeeffr", 1, 876),
    cw("tyregripf", 1, 880),
    cw("tyregripr", 1, 884),
    cw("steerpull", 1, 888),
    cw("gearbits", 1, 892),
    cf("actsh1", 896),
    cf("actsh2", 900),
    cf("actsh3", 904),
    cf("actsh4", 908),
    cf("actss1", 912),
    cf("actss2", 916),
    cf("actss3", 920),
    cf("actss4", 924),
    cf("actss", 928),
    cf("actsh", 932),
    // Input words and keys.
    cw("car1da", 1, 940),
    cw("car1 ebx", 1, 944),
    cw("car1dc", 1, 948),
    cw("car1dd", 1, 952),
    cw("car2da", 2, 940),
    cw("car2 ebx", 2, 944),
    cw("car2dc", 2, 948),
    cw("car2dd", 2, 952),
    cw("car3 ebx", 3, 944),
    cw("car4 ebx", 4, 944),
    cw("pelkoeax", 1, 940),
    cw("pelkoebx", 1, 944),
    cw("pelkoecx", 1, 948),
    cw("pelkoedx", 1, 952),
    cw("car1 ebs", 1, 956),
    cw("car2 ebs", 2, 956),
    cw("car3 ebs", 3, 956),
    cw("car4 ebs", 4, 956),
    cw("susp 1", 1, 1352),
    cw("susp 2", 1, 1356),
    cw("susp 3", 1, 1360),
    cw("susp 4", 1, 1364),
    cw("susp 1", 2, 1352),
    cw("susp 2", 2, 1356),
    cw("susp 3", 2, 1360),
    cw("susp 4", 2, 1364),
    cw("bloffstx", 1, 1384),
    cw("bloffstx", 2, 1384),
    cw("bloffstz", 1, 1388),
    cw("bloffstz", 2, 1388),
    cw("car1 acc", 1, 1408),
    cw("car2 acc", 2, 1408),
    cw("car3 acc", 3, 1408),
    cw("car4 acc", 4, 1408),
    cw("car1 brk", 1, 1412),
    cw("car2 brk", 2, 1412),
    cw("car3 brk", 3, 1412),
    cw("car4 brk", 4, 1412),
    cw("car1 hbr", 1, 1416),
    cw("car2 hbr", 2, 1416),
    cw("car3 hbr", 3, 1416),
    cw("car4 hbr", 4, 1416),
    cw("steerangle", 1, 1420),
    cw("steerangle", 2, 1420),
    cw("steeranglev", 1, 1424),
    cw("steeranglev", 2, 1424),
    cw("usteerangle", 1, 1428),
    cw("usteerangle", 2, 1428),
    // Place and pace.
    cw("arcadepo", 1, 1436),
    cw("numccbhn", 1, 1440),
    cw("firstcom", 1, 1444),
    cw("secondco", 1, 1448),
    cw("firstcom", 1, 1452),
    cw("secondco", 1, 1456),
    cw("distapar", 1, 1460),
    cw("car1asof", 1, 1464),
    cw("car2asof", 2, 1464),
    cw("car3asfo", 3, 1464),
    cw("car4asof", 4, 1464),
    cw("car1aspd", 1, 1468),
    cw("car2aspd", 2, 1468),
    cw("car3aspd", 3, 1468),
    cw("car4aspd", 4, 1468),
    cw("car1aspb", 1, 1472),
    cw("car2aspb", 2, 1472),
    cw("car3aspb", 3, 1472),
    cw("car4aspb", 4, 1472),
    cw("car1aspu", 1, 1476),
    cw("car2aspu", 2, 1476),
    cw("car3aspu", 3, 1476),
    cw("car4aspu", 4, 1476),
    cw("car1 gv", 1, 1480),
    cw("car2 gv", 2, 1480),
    cw("car3 gv", 3, 1480),
    cw("car4 gv", 4, 1480),
    // Camera.
    cw("p1 nview", 1, 1484),
    cw("car1camt", 1, 1492),
    cw("xcampos", 1, 1508),
    cw("ycampos", 1, 1512),
    cw("zcampos", 1, 1516),
    cw("car1camy", 1, 1520),
    cw("cameraro", 1, 1524),
    cw("", 1, 1528),
    cw("car1canx", 1, 1532),
    cw("car1cany", 1, 1536),
    cw("car1canz", 1, 1540),
    cw("fishval", 1, 1544),
    // Part counters and notices.
    cw("win1 dam", 1, 1584),
    cw("win2 dam", 1, 1588),
    cw("win3 dam", 1, 1592),
    cw("win4 dam", 1, 1596),
    cw("win5 dam", 1, 1600),
    cw("win6 dam", 1, 1604),
    cw("wind 1", 2, 1584),
    cw("wind 2", 2, 1588),
    cw("wind 3", 2, 1592),
    cw("wind 4", 2, 1596),
    cw("wind 5", 2, 1600),
    cw("wind 6", 2, 1604),
    cw("msgtopre", 1, 1608),
    cw("msgdrawn", 1, 1612),
    cw("msgprepp", 1, 1616),
    cw("msgtimer", 1, 1620),
    cw("msgflash", 1, 1624),
    cw("2sgtopre", 2, 1608),
    cw("2sgdrawn", 2, 1612),
    cw("2sgprepp", 2, 1616),
    cw("2sgtimer", 2, 1620),
    cw("2sgflash", 2, 1624),
    // Surfaces under the wheels (display rows without keys).
    cw("", 1, 1672),
    cw("", 1, 1676),
    cw("", 1, 1680),
    cw("", 1, 1684),
    cw("", 1, 1692),
    cw("", 1, 1696),
    cw("", 1, 1700),
    cw("", 1, 1704),
    // Heading, split gaps, part limits and animation counters.
    cw("car1card", 1, 1832),
    cw("tenposit", 1, 1908),
    cw("timeahea", 1, 1912),
    cw("timebehi", 1, 1916),
    cw("logoahea", 1, 1920),
    cw("logobehi", 1, 1924),
    cw("part 1", 1, 1952),
    cw("part 2", 1, 1956),
    cw("part 3", 1, 1960),
    cw("part 4", 1, 1964),
    cw("part 5", 1, 1968),
    cw("part 6", 1, 1972),
    cw("part 7", 1, 1976),
    cw("anim 00", 1, 1984),
    cw("anim 01", 1, 1988),
    cw("anim 02", 1, 1992),
    cw("anim 03", 1, 1996),
    cw("anim 04", 1, 2000),
    cw("anim 05", 1, 2004),
    cw("anim 06", 1, 2008),
    cw("anim 07", 1, 2012),
    cw("anim 08", 1, 2016),
    cw("anim 09", 1, 2020),
    cw("anim 10", 1, 2024),
    cw("anim 11", 1, 2028),
    cw("anim 12", 1, 2032),
    cw("anim 13", 1, 2036),
    cw("anim 14", 1, 2040),
    cw("anim 15", 1, 2044),
    cw("anim 16", 1, 2048),
    cw("fl z pos", 1, 2612),
    cw("fr z pos", 1, 2616),
    cw("bl z pos", 1, 2620),
    cw("br z pos", 1, 2624),
    cw("fl z pos", 2, 2612),
    cw("fr z pos", 2, 2616),
    cw("bl z pos", 2, 2620),
    cw("br z pos", 2, 2624),
    // Ground under each wheel, skids.
    cw("whlgndxs", 1, 3156),
    cw("whlgndxs", 1, 3160),
    cw("whlgndxs", 1, 3164),
    cw("whlgndxs", 1, 3168),
    cw("whlgndys", 1, 3172),
    cw("whlgndys", 1, 3176),
    cw("whlgndys", 1, 3180),
    cw("whlgndys", 1, 3184),
    cw("whlgndzs", 1, 3188),
    cw("whlgndzs", 1, 3192),
    cw("whlgndzs", 1, 3196),
    cw("whlgndzs", 1, 3200),
    cw("skidamtf", 1, 3204),
    cw("skidamtr", 1, 3208),
    cw("l skid 1", 1, 3212),
    cw("l skid 2", 1, 3216),
    cw("l skid 3", 1, 3220),
    cw("l skid 4", 1, 3224),
    cw("car1.ssw", 1, 3320),
    cw("car1.fi", 1, 3324),
    // Byte flags.
    cb("win1 brk", 1, 3360),
    cb("win2 brk", 1, 3361),
    cb("win3 brk", 1, 3362),
    cb("win4 brk", 1, 3363),
    cb("win5 brk", 1, 3364),
    cb("win6 brk", 1, 3365),
    cb("car1 hed", 1, 3367),
    cb("car2 hed", 2, 3367),
    cb("car3 hed", 3, 3367),
    cb("car4 hed", 4, 3367),
    cb("elecoff", 1, 3375),
    cb("light1off", 1, 3376),
    cb("light2off", 1, 3377),
    cb("light3off", 1, 3378),
    cb("light4off", 1, 3379),
    cb("lightfoff", 1, 3380),
    cb("lightboff", 1, 3381),
    cb("handbrake", 1, 3382),
    cb("stikgear", 1, 3383),
    cb("dropgear", 1, 3384),
    cb("addedfir", 1, 3385),
    cb("p1 movin", 1, 3386),
    cb("msgvalid", 1, 3388),
    cb("2sgvalid", 2, 3388),
    cb("autom 1", 1, 3392),
    cb("autom 1", 2, 3392),
    cb("car1driv", 1, 3394),
    cb("car2driv", 2, 3394),
    cb("car3driv", 3, 3394),
    cb("car4driv", 4, 3394),
    cb("c5driver", 5, 3394),
    cb("c6driver", 6, 3394),
    cb("c7driver", 7, 3394),
    cb("c8driver", 8, 3394),
    cb("driver", 1, 3394),
    cb("driver", 2, 3394),

    // PhysicsRecord: grips by surface (s1..s9 all three, sa..sc braking only).
    pw("s1.sgrip", 68),
    pw("s1.agrip", 72),
    pw("s1.bgrip", 76),
    pw("s2.sgrip", 116),
    pw("s2.agrip", 120),
    pw("s2.bgrip", 124),
    pw("s3.sgrip", 164),
    pw("s3.agrip", 168),
    pw("s3.bgrip", 172),
    pw("s4.sgrip", 212),
    pw("s4.agrip", 216),
    pw("s4.bgrip", 220),
    pw("s5.sgrip", 260),
    pw("s5.agrip", 264),
    pw("s5.bgrip", 268),
    pw("s6.sgrip", 308),
    pw("s6.agrip", 312),
    pw("s6.bgrip", 316),
    pw("s7.sgrip", 356),
    pw("s7.agrip", 360),
    pw("s7.bgrip", 364),
    pw("s8.sgrip", 404),
    pw("s8.agrip", 408),
    pw("s8.bgrip", 412),
    pw("s9.sgrip", 452),
    pw("s9.agrip", 456),
    pw("s9.bgrip", 460),
    pw("sa.bgrip", 508),
    pw("sb.bgrip", 556),
    pw("sc.bgrip", 604),
    pw("usecghx", 960),
    pw("usecghz", 964),
    pw("force fg", 1248),
    pw("force rg", 1296),
    pw("bodg fac", 1848),
    pw("tracspd", 1876),
    pw("gripf", 1908),
    pw("gripx1", 1912),
    pw("gripx2", 1916),
    pw("gripx", 1920),
    pw("grip t", 1924),
    pw("maxugrpx", 1928),
    pw("", 1936),
    pw("", 1940),
    pw("", 1944),
    pw("", 1948),
    pw("torqu", 2072),
    pw("acc grip", 2144),
    pw("brk grip", 2148),
    pw("sidegrip", 2152),
    pw("car fzsi", 2156),
    pw("car rzsi", 2160),
    pw("car sisi", 2164),
    pw("susph", 2176),
    pw("suspt", 2180),
    pw("set cgh", 2184),
    pw("suspd", 2188),
    pw("bumpf", 2192),
    pw("ste j", 2196),
    pw("usesteer", 2196),
    pw("ste k", 2200),
    pw("bloffst3", 2228),

    // BlocksStore, SceneVars, SkidBlock, ViewBlock and CarParts rows.
    entry("cpartsal", C::BlocksStore, 0, store_word(1131)),
    entry("levddist", C::SceneVars, 0, 7112),
    entry("skidamtt", C::SkidBlock, 0, 32768, W::Word, F::Plain, true),
    entry("nextskid", C::SkidBlock, 0, 32788),
    entry("skidowna", C::SkidBlock, 0, 32792),
    entry("rcamjump", C::ViewBlock, 0, 40),
    entry("trackdis", C::ViewBlock, 0, 104),
    entry("car1tlig", C::CarParts, 0, 456),

    // Inline sections.
    entry("olvimode", C::Overlay, 0, 0),
    entry("olayp1ps", C::Overlay, 0, 4, W::Word, F::Optional),
    entry("olayp2ps", C::Overlay, 0, 12, W::Word, F::Optional),
    entry("olayfdis", C::Overlay, 0, 20),
    entry("olayfcd1", C::Overlay, 0, 24),
    entry("amtu", C::Overlay, 0, 28),
    entry("pagesupd", C::SceneLights, 0, 64),
    entry("uplobits", C::SceneLights, 0, 68),
    entry("flarnten", C::SceneLights, 0, 72),
    entry("hazenten", C::SceneLights, 0, 76),
    entry("sunxscn", C::SceneLights, 0, 80),
    entry("sunyscn", C::SceneLights, 0, 84),
    entry("no updat", C::SceneLights, 0, 88, W::Byte),
    entry("no drawf", C::SceneLights, 0, 89, W::Byte),
    entry("rep mode", C::ReplayMode, 0, 0),
    entry("vidcar0a", C::VideoCars, 0, 0),
    entry("vidcar0b", C::VideoCars, 0, 4),
    entry("vidcar0c", C::VideoCars, 0, 8),
    entry("vidcar0d", C::VideoCars, 0, 12),
    entry("paused", C::Paused, 0, 0),
    entry("objs", C::SortedEntries, 0, 0),
    entry("pols", C::Counter, 0, 0),
    entry("gety", C::Counter, 0, 1),
    entry("fndz", C::Counter, 0, 2),
    entry("", C::Credits, 0, 0, W::Byte, F::Plain, false, U::Credits),

    // Settings of the settings text, each a getter and a setter.
    setting("fizpatch", C::BlocksStore, store_word(1250)),
    setting("patchmaxdrawdistance", C::BlocksStore, store_word(1251)),
    setting("patchstickygrass", C::BlocksStore, store_word(1252)),
    setting("patchgravity", C::BlocksStore, store_word(1253)),
    setting("patchdamages", C::BlocksStore, store_word(1254)),
    setting("patchbrakegrip", C::BlocksStore, store_word(1255)),
    setting("patchaccelgrip", C::BlocksStore, store_word(1256)),
    setting("patchslidegrip", C::BlocksStore, store_word(1257)),
    setting("patchgripgrass", C::BlocksStore, store_word(1258)),
    setting("patchgriptarmac", C::BlocksStore, store_word(1259)),
    setting("patchgripsnow", C::BlocksStore, store_word(1260)),
    setting("patchgripmud", C::BlocksStore, store_word(1261)),
    setting("patchgripgravel", C::BlocksStore, store_word(1262)),
    setting("noprecipitation", C::BlocksStore, store_word(1264)),
    setting("noautoneutral", C::PhysicsRecord, 1880),
    setting("nonlinearsteering", C::SteeringShare, 0, W::Byte),
    setting("wrreplayenable", C::RaceViews, marks_settings::replay_writing_enable),
    setting("wrreplayrate", C::RaceViews, marks_settings::replay_writing_rate),

    // The SceneVars words of the scene workers' drawing.
    entry("", C::SceneVars, 0, 1584, W::Word, F::Plain, false, U::PlaceTag),
    entry("", C::SceneVars, 0, 1588, W::Word, F::Plain, false, U::PlaceTag),
    entry("", C::SceneVars, 0, 1668, W::Word, F::Plain, false, U::PlaceTag),
    entry("", C::SceneVars, 0, 1672, W::Word, F::Plain, false, U::PlaceTag),
    entry("", C::SceneVars, 0, 1704, W::Word, F::Plain, false, U::PlaceTag),
};

// The race owners' developer readers: every word of the owners' cells, made from one pattern, a
// list of (key, byte) pairs a cell.
namespace {

// Holds just what varies between owner words. The builder supplies cell and car and leaves form,
// is_float and use at entry's defaults, so an optional, float or settings word can't be expressed
// here and belongs in hand_rows.
struct OwnerWord {
    std::string_view key;
    // Counted in bytes from the start of the cell, not in words, which is why the later words of a
    // group are written as + 4, + 8 and + 12.
    std::uint32_t offset;
    W width = W::Word;
};

namespace sc = race::settings_cell;
namespace vc = race::view_cell;
namespace sl = race::state_cell;
namespace ms = marks_settings;

// Four groups of four words come first, each letter one word on: mtoadd a is at mud_to_add and
// mtoadd d at mud_to_add + 12. s spmode and morvaspl are two keys for the one split_mode word.
// gmpaused is the one owner word that overrides the default width, with a byte.
constexpr OwnerWord settings_words[] = {
    {"mtoadd a", sc::mud_to_add},        {"mtoadd b", sc::mud_to_add + 4},        {"mtoadd c", sc::mud_to_add + 8},
    {"mtoadd d", sc::mud_to_add + 12},   {"btoadd a", sc::splashes_to_add},       {"btoadd b", sc::splashes_to_add + 4},
    {"btoadd c", sc::splashes_to_add + 8}, {"btoadd d", sc::splashes_to_add + 12}, {"moncar a", sc::mud_on_car},
    {"moncar b", sc::mud_on_car + 4},    {"moncar c", sc::mud_on_car + 8},        {"moncar d", sc::mud_on_car + 12},
    {"boncar a", sc::splashes_on_car},   {"boncar b", sc::splashes_on_car + 4},   {"boncar c", sc::splashes_on_car + 8},
    {"boncar d", sc::splashes_on_car + 12}, {"numsortd", sc::numsorted},          {"slow by4", sc::race_ticks},
    {"s spmode", sc::split_mode},        {"morvaspl", sc::split_mode},            {"gmpaused", sc::paused, W::Byte},
};
// These offsets belong to C::RaceView, the singular cell; view_record_words belongs to
// C::RaceViews. Both are plain offset lists, so swapping them in owner_cells would still compile
// but describe words of the wrong cell.
constexpr OwnerWord view_words[] = {
    {"morvap1o", vc::view1_on},  {"morvap2o", vc::view2_on},       {"morvasc1", vc::view1_car},
    {"morvasc2", vc::view2_car}, {"uselight", vc::lamps_wanted},   {"morvarps", vc::after_credits},
    {"morvascn", vc::view_switch}, {"numcars", vc::car_count},    {"s nump", vc::players},
    {"morvansc", vc::views},
};
// g spmode and g nump point into C::RaceState, while the similar keys s spmode and s nump point
// into C::RaceSettings and C::RaceView. g nump and or.numpl share one word.
constexpr OwnerWord state_words[] = {
    {"g nump", sl::players_wanted}, {"or.numpl", sl::players_wanted}, {"g spmode", sl::split_mode_wanted},
    {"or.steer", sl::steering},
};
// Offsets are bare byte numbers here, unlike the lists that take them from named constants, so a
// change to the setup record's layout has to be carried over by hand. Each is a multiple of 4:
// 3044 is word 761.
constexpr OwnerWord setup_words[] = {{"arcacnum", 3044}, {"arcstpos", 3072}, {"arcbestp", 3076}, {"ctfrac", 3108}};
constexpr OwnerWord course_words[] = {{"timechkd", race::course_cell::split_car_time}};
constexpr OwnerWord input_words[] = {{"joyx", race::input_cell::joy_x},
                                     {"joyy", race::input_cell::joy_y},
                                     {"joyz", race::input_cell::joy_z},
                                     {"inputst", race::input_cell::steering_input}};
constexpr OwnerWord course_place_words[] = {{"courseps", race::course_place_cell::course_place}};
constexpr OwnerWord car_offset_words[] = {{"car1offx", race::car_offsets_cell::offset_x},
                                          {"car1offy", race::car_offsets_cell::offset_y},
                                          {"car1offz", race::car_offsets_cell::offset_z},
                                          {"crotywan", race::car_offsets_cell::start_heading}};
constexpr OwnerWord dyno_words[] = {{"0-60", race::dyno_cell::time_0_60},
                                    {"-100", race::dyno_cell::time_0_100},
                                    {"maxs", race::dyno_cell::top_speed}};
constexpr OwnerWord split_words[] = {{"numcheck", race::splits_cell::split_colours},
                                     {"totatime", race::splits_cell::total_time}};
constexpr OwnerWord finish_time_words[] = {{"f timer", race::finish_time_cell::timer},
                                           {"f timeru", race::finish_time_cell::unrounded}};
// Two rows share the key rpcams and cover neighbouring words, at cameras and cameras + 4. Both are
// counted, since the table size follows from rows and not from distinct keys.
constexpr OwnerWord play_back_words[] = {{"pbsecon", race::play_back_cell::seconds},
                                         {"pbticks", race::play_back_cell::ticks},
                                         {"rpcams", race::play_back_cell::cameras},
                                         {"rpcams", race::play_back_cell::cameras + 4}};
constexpr OwnerWord replay_plain_words[] = {{"rpchunk", 0}, {"rpframe", 4}};
constexpr OwnerWord frame_words[] = {{"stemp", race::frame_cell::scratch}};
// One of three sources of C::RaceViews rows. The two wrreplay settings in hand_rows and the wheel
// spins added by build_field_table use the same cell, and all three take their offsets from
// marks_settings. The part keys step by one word, so part 7n lies at parts_shown + 24.
constexpr OwnerWord view_record_words[] = {
    {"window", ms::window},          {"part 1n", ms::parts_shown},           {"part 2n", ms::parts_shown + 4},
    {"part 3n", ms::parts_shown + 8}, {"part 4n", ms::parts_shown + 12},     {"part 5n", ms::parts_shown + 16},
    {"part 6n", ms::parts_shown + 20}, {"part 7n", ms::parts_shown + 24},    {"commu.hd", ms::listener_near},
    {"c w c c", ms::mark_car_file},  {"gumbo", ms::sound_objects_shown},
};

// Pairs a list with its cell, so that one loop can handle lists of different lengths. The span
// copies nothing; it can be part of a constant because the lists have static storage.
struct OwnerCellWords {
    C cell;
    std::span<const OwnerWord> words;
};
// The order here is the order in the finished table. A new list takes effect once it is named
// here, and then both the count and the fill pick it up, since race_row_count and
// build_field_table walk this same array. The 15 lists add up to 74 rows.
constexpr OwnerCellWords owner_cells[] = {
    {C::RaceSettings, settings_words},    {C::RaceView, view_words},
    {C::RaceState, state_words},          {C::RaceSetup, setup_words},
    {C::RaceCourse, course_words},        {C::RaceInput, input_words},
    {C::RaceCoursePlace, course_place_words}, {C::RaceCarOffsets, car_offset_words},
    {C::RaceDyno, dyno_words},            {C::RaceSplits, split_words},
    {C::RaceFinishTime, finish_time_words}, {C::RacePlayBack, play_back_words},
    {C::RaceReplayWords, replay_plain_words}, {C::RaceFrame, frame_words},
    {C::RaceViews, view_record_words},
};

// Rows by the car: the views' eight wheel spins in x and z (car n at byte 4 n), and the six replay
// sizes.
constexpr std::size_t per_car_rows = 2 * blocks::car_count;
// Serves both the array size and the loop bound in build_field_table, so the two can't disagree.
constexpr std::size_t replay_size_rows = 6;

// Counts what build_field_table adds beyond the hand rows: 16 wheel-spin rows for eight cars, 6
// replay sizes, 74 owner words and one row for each entry of race::car_physics_cell::words. It
// must change together with the builder. A count too low makes the builder index past the array,
// which constant evaluation rejects as a compile error; a count too high compiles and leaves empty
// rows at the end.
constexpr std::size_t race_row_count() {
    std::size_t n = per_car_rows + replay_size_rows + race::car_physics_cell::words.size();
    for (const OwnerCellWords& cell : owner_cells) n += cell.words.size();
    return n;
}

// Taken from the initialiser itself, so adding or removing a hand row resizes FieldTable without
// another edit.
constexpr std::size_t hand_row_count = std::size(hand_rows);
using FieldTable = std::array<SessionField, hand_row_count + race_row_count()>;

// Fills the table front to back with one running index n: hand rows, owner cells, car physics,
// wheel spins, then replay sizes. Each step leaves n at the next free row, so a step can move
// without changing the size, though the positions of the rows then shift. At the end n has to
// equal the array size.
constexpr FieldTable build_field_table() {
    FieldTable table{};
    std::size_t n = 0;
    // Hand rows come first, so a row's index in hand_rows is also its index in the finished table.
    for (const SessionField& row : hand_rows) table[n++] = row;
    // Captures table and n by reference, since each call writes one row and moves the shared index
    // on. Here car is zero-based, as entry stores it, with no subtraction like the one in cw.
    auto add = [&](std::string_view key, C cell, std::uint32_t offset, W width, int car) {
        table[n++] = entry(key, cell, car, offset, width);
    };
    // The cell comes from the outer list and the rest from the word, with car left at 0 because
    // OwnerWord has none. gmpaused thus becomes a C::RaceSettings row for car 0, at sc::paused,
    // one byte wide.
    for (const OwnerCellWords& cell : owner_cells)
        for (const OwnerWord& word : cell.words) add(word.key, cell.cell, word.offset, word.width, 0);
    // The same k picks the key from words and the offset from word(k), so the order of the key
    // list decides which offset a key gets. Inserting a key in the middle moves the later keys on
    // by one index.
    for (std::size_t k = 0; k < race::car_physics_cell::words.size(); ++k)
        add(race::car_physics_cell::words[k], C::RaceCarPhysics, static_cast<std::uint32_t>(race::car_physics_cell::word(k)),
            W::Word, 0);
    // In the car-block rows the car picks the block and the offset stays the same; these arrays
    // instead hold one word per car inside a single cell. The offset must therefore move with the
    // car, and the car is recorded as well. Car index 2 gives at = 8, hence rows at wheel_spins_x
    // + 8 and wheel_spins_z + 8. The x and z rows alternate in the table, two a pass.
    for (int car = 0; car < static_cast<int>(blocks::car_count); ++car) {
        const auto at = static_cast<std::uint32_t>(4 * car);
        add("whlspnfx", C::RaceViews, ms::wheel_spins_x + at, W::Word, car);
        add("whlspnfz", C::RaceViews, ms::wheel_spins_z + at, W::Word, car);
    }
    // The six rows share the key rplsizes and car 0, so the offset is what tells them apart: k = 0
    // gives sizes itself and k = 5 gives sizes + 20.
    for (std::uint32_t k = 0; k < replay_size_rows; ++k)
        add("rplsizes", C::RaceReplaySizes, race::replay_sizes_cell::sizes + 4 * k, W::Word, 0);
    return table;
}

// Being constexpr, the table is built at compile time and exists before any run-time initialiser
// could ask for it. This is also what turns an index past the end in the builder into a compile
// error.
constexpr FieldTable all_fields = build_field_table();

}  // namespace

// The view covers the complete table and stays valid for the life of the program, so a caller may
// keep it and the keys in it. Settings, the Credits row and the PlaceTag rows share the span with
// ordinary rows, so use has to be looked at before a key is taken as a row key. An empty key does
// not settle it, since some ordinary rows have one too.
std::span<const SessionField> field_table() {
    return all_fields;
}

}  // namespace zelk::fields

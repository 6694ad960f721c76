#pragma once
// The page's own style sheet: a dark screen in the PC's text colours, one
// column on a phone, as many as fit on a wide screen.

namespace mervo {

inline constexpr const char* kWebPageStyle = R"css(
:root{color-scheme:dark;--c:#55ff55;--fg:#c0c0c0;--bg:#000;--box:#0000aa;--hi:#55ffff;--yl:#ffff55;--dim:#808080}
*{box-sizing:border-box}
body{margin:0;padding:1rem;background:var(--bg);color:var(--fg);
font:15px/1.45 "DejaVu Sans Mono","Cascadia Mono",Consolas,"Liberation Mono",monospace}
header,main,footer{max-width:80rem;margin:0 auto}
header{border:3px double var(--hi);padding:.5rem 1rem;margin-bottom:1rem;text-align:center}
h1{margin:0;color:var(--yl);font-size:1.6rem;overflow-wrap:anywhere}
h2{margin:0 0 .5rem;font-size:1.05rem;color:var(--hi);text-transform:uppercase;letter-spacing:.05em}
.made{margin:.25rem 0 0;color:var(--dim)}
main{display:grid;gap:1rem;grid-template-columns:minmax(0,1fr)}
.lists{display:grid;gap:1rem;grid-template-columns:repeat(auto-fill,minmax(min(100%,24rem),1fr))}
section{border:3px double #5555ff;background:#000033;padding:.6rem .75rem;min-width:0}
.sr{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap}
.periods{position:relative;min-width:0}
.periods>input{position:absolute;top:0;left:0;opacity:0;margin:0;pointer-events:none}
.periods>.lists{display:none}
.switch{display:flex;flex-wrap:wrap;gap:.4rem;margin-bottom:1rem}
.switch label{border:1px solid #5555ff;background:#000033;color:var(--hi);padding:.15rem .7rem;cursor:pointer}
.since,.gained{grid-column:1/-1;margin:0;color:var(--dim)}
.gained span{white-space:nowrap}
.chart{display:block;width:100%;max-width:36rem;height:auto;margin:0 auto}
.chart rect{fill:var(--c)}
.chart rect.est,.key path{fill:var(--c);fill-opacity:.35;stroke:var(--c);stroke-width:.6}
.legend{margin:.4rem auto 0;max-width:36rem;color:var(--dim);font-size:.85em}
.key{width:.9em;height:.9em;margin-right:.4em;vertical-align:-.1em;--c:#55ff55}
.records{margin:.75rem auto 0;max-width:36rem}
.records td{overflow-wrap:anywhere}
tbody th{text-align:left;font-weight:normal}
.records time,.seen time{white-space:nowrap}
.rec{color:var(--yl);font-weight:normal;white-space:nowrap;border:1px solid var(--yl);padding:0 .3em;font-size:.85em}
#quiet table{width:auto;min-width:min(100%,32rem)}
td.who{overflow-wrap:anywhere}
.chart line{stroke:#262680}
.chart line.base{stroke:var(--fg)}
.chart text{fill:var(--fg);font:10px "DejaVu Sans Mono","Liberation Mono",monospace}
.chart text.axis{fill:var(--yl)}
.figures{display:flex;flex-wrap:wrap;align-items:flex-start;gap:.5rem 2.5rem}
table{border-collapse:collapse;width:100%}
.figures table{width:auto;min-width:min(100%,18rem)}
caption{text-align:left;color:var(--yl);padding-bottom:.2rem}
th,td{padding:.1rem .35rem;vertical-align:top}
thead th{color:var(--yl);border-bottom:1px solid #5555ff;font-weight:normal;text-align:left}
.figures th{text-align:left;font-weight:normal}
th.num,td.num{text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}
th.num+th.num,td.num+td.num{padding-left:1ch}
td.rank{color:var(--dim);text-align:right;width:2.5ch}
td.mv{width:4ch;white-space:nowrap;text-align:center;font-size:.8em}
.mv.up{color:#55ff55}.mv.down{color:#ff5555}.mv.same{color:var(--dim)}
.mv.new{color:var(--yl);font-size:.85em;text-transform:uppercase}
td.name{overflow-wrap:anywhere;width:100%;padding-bottom:.55rem;
background:linear-gradient(var(--c),var(--c)) 0 calc(100% + .45rem)/var(--w) .3rem no-repeat content-box padding-box}
tbody tr:first-child td.name{color:var(--yl)}
.none{color:var(--dim);margin:0}
.topcall{--c:#55ff55}.topcps{--c:#55ffff}.topdlf{--c:#ff55ff}.topdlkb{--c:#ff5555}
.toppost{--c:#ffff55}.topulf{--c:#5555ff}.topulkb{--c:#00aaaa}
footer{margin-top:1rem;color:var(--dim);text-align:center;font-size:.85rem}
@media (max-width:30rem){body{padding:.5rem;font-size:13px}section{padding:.5rem}th,td{padding:.1rem .2rem}}
)css";

}  // namespace mervo

// The explanation's figures made live: each <figure> drawn again by
// figure-draw.js from the explorer's WebAssembly (slices.js, loaded once for
// the page) whenever a reader drags an endpoint or moves it with the arrow
// keys, its caption's numbers following the line. Without this script, or
// until the drawer has started, each figure is the picture the build drew.
"use strict";
(function () {
  const { figures, draw, frame, shape, slices_of } = window.figureDraw;
  const names = ["A", "B"];
  const MATH = "http://www.w3.org/1998/Math/MathML";
  const palette = {};
  let explore = null;

  // Numbers as the mathematics writes them: a true minus sign.
  const num = (n) => String(n).replace("-", "−");
  const plural = (n, word) => `${num(n)} ${word}${n === 1 ? "" : "s"}`;
  const list = (xs) => xs.map(num).join(", ");

  // A formula as the page's others are set (pandoc's MathML): letters
  // italic, words upright, "_" a subscript word, digits and operators as
  // they are. Every character it can write is in the page's math font.
  function formula(tex) {
    const el = (name, text) => {
      const e = document.createElementNS(MATH, name);
      if (text !== undefined) e.textContent = text;
      return e;
    };
    const row = el("mrow"), tokens = tex.match(/first|_[a-z]+|−?\d+|[A-Za-z]|[^\s]/g) ?? [];
    for (const t of tokens) {
      if (t.startsWith("_")) {
        const base = row.lastChild, sub = el("msub");
        sub.append(base, el("mtext", t.slice(1)));
        row.append(sub);
      } else if (/^−\d/.test(t)) {
        const neg = el("mrow");
        neg.append(el("mo", "−"), el("mn", t.slice(1)));
        row.append(neg);
      } else if (/^\d/.test(t)) row.append(el("mn", t));
      else if (t === "first") row.append(el("mtext", t));
      else if (/^[A-Za-z/]$/.test(t)) row.append(el("mi", t));
      else {
        const mo = el("mo", t);
        if ("()⌊⌋".includes(t)) {
          mo.setAttribute("stretchy", "false");
          mo.setAttribute("form", "([⌊".includes(t) ? "prefix" : "postfix");
        }
        row.append(mo);
      }
    }
    const math = el("math");
    math.setAttribute("display", "inline");
    math.append(row);
    return math;
  }

  // A caption from parts: strings as text, [tex] as a formula, and
  // {href, text} as a link; a formula keeps the punctuation after it and
  // the bracket before it on its line, as the page's filter keeps its own.
  function fill(caption, given) {
    const parts = [...given];
    caption.replaceChildren();
    parts.forEach((p, i) => {
      if (typeof p === "string") caption.append(p);
      else if (Array.isArray(p)) {
        const span = document.createElement("span"), last = caption.lastChild;
        span.className = "nobreak";
        if (last?.nodeType === Node.TEXT_NODE && last.data.endsWith("(")) {
          last.data = last.data.slice(0, -1);
          span.append("(");
        }
        span.append(formula(p[0]));
        const marks = typeof parts[i + 1] === "string" ? /^[,.;:)]+/.exec(parts[i + 1]) : null;
        if (marks) {
          span.append(marks[0]);
          parts[i + 1] = parts[i + 1].slice(marks[0].length);
        }
        caption.append(span);
      } else {
        const a = document.createElement("a");
        a.href = p.href;
        a.textContent = p.text;
        caption.append(a);
      }
    });
  }

  // S(v), where slice v starts: the first step at or after the ideal line
  // crosses the middle between rows v − 1 and v (the explanation's formula).
  const start = (v, M, m) => (v <= 0 ? 0 : Math.ceil(((2 * v - 1) * M) / (2 * m)));
  const point = (x, y) => [`(${num(x)}, ${num(y)})`];

  // What the caption says of figure f's line once it has moved: the
  // numbers of the drawer's report, in the words of the text's caption.
  function caption_parts(f, ends, report) {
    const s = shape(ends), slices = slices_of(report, ends), lengths = slices.map((x) => x.pixels.length);
    const d = report.division, w = report.walk, e = report.entry;
    const href = `slices.html#${ends.join(",")}`;
    const visible = f.entry ? "visible slice lengths" : "slice lengths";
    const link = { href, text: slices.length ? `${visible} ${list(lengths)}` : "no slice on the grid" };
    const out = ["The line ", point(ends[0], ends[1]), "–", point(ends[2], ends[3])];
    const across = s.x_major ? "rows" : "columns";
    if (f.entry) out.push(" on a surface that starts at column 0");
    if (report.runs.length === 0) return [...out, ": it misses the grid, and the drawer draws nothing: ", link, "."];
    if (!d) {
      const kind = s.dx === 0 && s.dy === 0 ? "a single pixel" : s.dy === 0 ? "horizontal" : s.dx === 0 ? "vertical" :
        "diagonal";
      out.push(`: ${kind}, so the drawer divides nothing`);
      if (kind === "diagonal") out.push("; its ", ["m + 1"], " slices have one pixel each, stored as one run: ");
      else out.push(`: one slice, slice 0, of ${plural(lengths[0], "pixel")}: `);
      return [...out, link, "."];
    }
    const { q, r } = d, M = d.major, m = d.minor;
    out.push(": ", [`M = ${M}`], ", ", [`m = ${m}`], ", so ", [`q = ${q}`], " and ", [`r = ${r}`]);
    if (f.name === "clipped") {
      if (e && e.step > 0) {
        const V = e.slice, S = (v) => start(v, M, m);
        out.push(". The first visible step is ", [`u_lo = ${e.step}`], ", in slice ", [`v_lo = ${V}`],
                 ", which runs from ", [`S(${V}) = ${S(V)}`], " to ",
                 V === m ? [`M = ${M}`] : [`S(${V + 1}) − 1 = ${S(V + 1) - 1}`],
                 `, so ${plural(w.first, "pixel")} of it ${w.first === 1 ? "is" : "are"} left to draw` +
                 (w.last === 0 ? ": " : `; then ${plural(w.whole, "whole slice")} and ${slices.at(-1).v === m ?
                  "the last end slice" : "the part of the next slice on the grid"}: `));
      } else if (e) {
        out.push(". The walk starts at the upper endpoint, on the grid, and the grid cuts the line’s lower end: ");
      } else {
        out.push(". The whole line is on the grid, and the walk starts at its upper endpoint: ");
      }
      return [...out, link, "."];
    }
    out.push(".");
    if (!s.x_major) out.push(" It is taller than wide: its slices are columns, numbered along the top.");
    if (f.name === "slices") {
      out.push(s.x_major ? " Each slice’s number is at the left of its row and its length above it." :
               " Each slice’s length is beside it.");
      if (m === 1) out.push(" With ", ["m = 1"], " the line is its two end slices and no whole slice; they have ");
      else if (r === 0) out.push(" Its whole slices have ", ["q"], " pixels, as ", ["r = 0"], "; its end slices ");
      else out.push(" Its whole slices have ", ["q"], " or ", ["q + 1"], " pixels, its end slices ");
      out.push(w.first === w.last ? `${w.first} each: ` : `${w.first} and ${w.last}: `);
    } else if (f.name === "even-end") {
      if (r === 0 && q % 2 === 0)
        out.push(" Slice 0 has ", [`first = q/2 = ${w.first}`], ` pixel${w.first === 1 ? "" : "s"} and slice ${m}, ` +
                 "the last, ", [`⌊q/2⌋ + 1 = ${w.last}`], ": ");
      else
        out.push(` As ${q % 2 ? "q is odd" : "r > 0"}, both end slices have `, [`⌊q/2⌋ + 1 = ${w.first}`],
                 " pixels: ");
    } else {
      out.push(" ", [`E(0) = ${num(d.start)}`], ".");
      const [t] = report.ties;
      if (!t) {
        out.push(` No step of this line is a tie: the ideal line is never exactly halfway between two ${across} at a ` +
                 "step: ");
      } else {
        const u = s.x_major ? Math.abs(t[0] - s.upper[0]) : t[1] - s.upper[1];
        const v = slices.findIndex((x) => x.pixels.some(([px, py]) => px === t[0] && py === t[1]));
        const other = s.x_major ? [t[0], t[1] - 1] : [t[0] - s.xstep, t[1]];
        const gained = report.runs[v - 1]?.[5];
        if (v >= 2 && gained === 0)
          out.push(` At slice ${v - 1} the accumulator gains `, ["2r"], " to 0, not above 0, so that slice has ",
                   [`q = ${q}`], " pixels.");
        out.push(` At step ${u} the ideal line is exactly halfway between two ${across}: the pixel goes ` +
                 `${s.x_major ? "down" : "sideways"} to `, point(...t),
                 ` (outlined in white), into slice ${slices[v].v}, and not to `, point(...other),
                 ` (dashed)${report.ties.length > 1 ? `; the line has ${report.ties.length} such ties` : ""}: `);
      }
    }
    return [...out, link, "."];
  }

  // The figure's text for a reader who cannot see it.
  function alt(ends, report) {
    const slices = slices_of(report, ends);
    const line = `The line (${num(ends[0])}, ${num(ends[1])}) to (${num(ends[2])}, ${num(ends[3])})`;
    if (!slices.length) return `${line}, which misses the grid.`;
    return `${line}: ${plural(slices.length, "slice")} on the grid, numbered ${slices[0].v} to ${slices.at(-1).v}, ` +
           `in alternating shades, of ${list(slices.map((x) => x.pixels.length))} pixels, with the ideal line ` +
           "over them";
  }

  function live(figure, f, announce) {
    const img = figure.querySelector("img"), caption = figure.querySelector("figcaption");
    const original = caption.cloneNode(true), at_start = f.line.join(",");
    const { vx, vy, vw, vh, w, h, margin, top, cell } = frame(f);
    const ends = [...f.line];
    const outer = document.createElement("div"), box = document.createElement("div");
    outer.className = "live";
    box.className = "drawing";
    outer.append(box);
    const handles = names.map((n) => {
      const b = document.createElement("button");
      b.type = "button";
      b.className = "handle";
      b.innerHTML = '<span class="ring" aria-hidden="true"></span>';
      return b;
    });
    const back = document.createElement("button");
    back.type = "button";
    back.className = "back";
    const [a, b] = [f.line.slice(0, 2), f.line.slice(2)].map((p) => `(${p.map(num).join(", ")})`);
    back.textContent = `Back to the line ${a}–${b}`;
    back.hidden = true;

    function render() {
      const report = JSON.parse(explore(...ends));
      const holder = document.createElement("div");
      holder.innerHTML = draw(f, ends, report, palette);
      const svg = holder.firstElementChild;
      svg.setAttribute("role", "img");
      svg.setAttribute("aria-label", ends.join(",") === at_start ? img.alt : alt(ends, report));
      const old = box.querySelector("svg");
      if (old) old.replaceWith(svg); else box.prepend(svg);
      ring();
      handles.forEach((b, i) => {
        const [x, y] = [ends[2 * i], ends[2 * i + 1]];
        b.style.left = `${((margin + (x - vx + 0.5) * cell) / w) * 100}%`;
        b.style.top = `${((top + (y - vy + 0.5) * cell) / h) * 100}%`;
        b.setAttribute("aria-label", `Endpoint ${names[i]}, (${num(x)}, ${num(y)})`);
        b.title = `Endpoint ${names[i]}: drag it, or press the arrow keys`;
      });
      const moved = ends.join(",") !== at_start;
      if (moved) fill(caption, caption_parts(f, ends, report));
      else caption.replaceChildren(...original.cloneNode(true).childNodes);
      back.hidden = !moved;
      figure.dataset.line = ends.join(",");
      return report;
    }
    // The rings' size, from the cell's as the drawing is shown.
    const ring = () => {
      const shown = (box.querySelector("svg").getBoundingClientRect().width / w) * cell;
      box.style.setProperty("--ring", `${Math.round(shown) + 4}px`);
    };
    window.addEventListener("resize", ring);
    const move = (i, x, y) => {
      x = Math.min(Math.max(x, vx), vx + vw - 1);
      y = Math.min(Math.max(y, vy), vy + vh - 1);
      if (ends[2 * i] === x && ends[2 * i + 1] === y) return false;
      ends[2 * i] = x;
      ends[2 * i + 1] = y;
      render();
      return true;
    };
    const said = () => {
      const slices = slices_of(JSON.parse(explore(...ends)), ends);
      announce(`Line (${num(ends[0])}, ${num(ends[1])}) to (${num(ends[2])}, ${num(ends[3])}): ` +
               (slices.length ? `slice lengths ${list(slices.map((x) => x.pixels.length))}.` : "it misses the grid."));
    };
    handles.forEach((b, i) => {
      // A drag keeps the endpoint where it was grabbed: the pointer's offset
      // from the cell's centre is kept through the move.
      let grab = null;
      b.addEventListener("pointerdown", (e) => {
        const r = b.getBoundingClientRect();
        grab = [e.clientX - (r.left + r.width / 2), e.clientY - (r.top + r.height / 2)];
        b.setPointerCapture(e.pointerId);
        b.focus();
        e.preventDefault();
      });
      b.addEventListener("pointermove", (e) => {
        if (!grab || !b.hasPointerCapture(e.pointerId)) return;
        const svg = box.querySelector("svg").getBoundingClientRect(), units = w / svg.width;
        const x = vx + Math.floor(((e.clientX - grab[0] - svg.left) * units - margin) / cell);
        const y = vy + Math.floor(((e.clientY - grab[1] - svg.top) * units - top) / cell);
        move(i, x, y);
      });
      const end = () => { if (grab) { grab = null; said(); } };
      b.addEventListener("pointerup", end);
      b.addEventListener("pointercancel", end);
      b.addEventListener("keydown", (e) => {
        const step = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] }[e.key];
        if (!step) return;
        e.preventDefault();
        if (move(i, ends[2 * i] + step[0], ends[2 * i + 1] + step[1])) said();
      });
    });
    back.addEventListener("click", () => { ends.splice(0, 4, ...f.line); render(); said(); handles[0].focus(); });
    box.append(...handles);
    img.replaceWith(outer);
    caption.after(back);
    render();
  }

  function start_figures() {
    const style = getComputedStyle(document.documentElement);
    for (const name of ["grid", "outside", "rule", "edge", "light", "dark", "core", "casing", "text"])
      palette[name] = style.getPropertyValue(`--${name}`).trim();
    const region = document.getElementById("figure-said");
    const announce = (words) => { region.textContent = words; };
    const shown = document.querySelectorAll("figure[data-figure]");
    for (const figure of shown) {
      const f = figures.find((x) => x.name === figure.dataset.figure);
      if (f && figure.querySelector("img")) live(figure, f, announce);
    }
    // What a reader can do, said once, after the page's opening paragraph.
    const opening = document.querySelector("main h1 + p");
    if (opening && shown.length) {
      const note = document.createElement("p");
      note.id = "live-note";
      note.textContent = "Each figure is live: drag the ring at either end of its line (endpoints A and B, in the " +
        "order the caption names them), or focus one and press the arrow keys; the drawer draws the new line and " +
        "the caption follows it. Once the line has moved, a button under the caption brings the text’s line back.";
      opening.after(note);
    }
    window.figuresLive = true;  // for the test: every figure is live
  }

  // slices.js reads this Module as it loads, and calls back once its
  // WebAssembly is ready.
  window.Module = {
    onRuntimeInitialized() {
      explore = window.Module.cwrap("explore", "string", ["number", "number", "number", "number"]);
      start_figures();
    },
  };
})();

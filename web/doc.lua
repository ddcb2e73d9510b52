-- The slice explanation's pandoc filter: tables take the widths their cells
-- need (pandoc fixes a table's column widths when its Markdown lines are
-- long, which on a phone makes it wider than the page), and a source file
-- named as `dir/file` is linked under the metadata value source_url, when
-- that is set; a formula stays on one line with the punctuation after it
-- and the bracket before it (a browser would otherwise start a line with
-- the comma, or end one with the bracket); and a figure, an image alone in
-- its paragraph with its caption in italics in the next, is a <figure> with
-- its <figcaption>, named by its file for the page's script, which makes it
-- live (live-figures.js).
local source_url = nil

-- The folders of the source tree: `docs/performance.md` is linked,
-- `slices.html#…` or `x/y` in a formula's prose is not.
local folders = {app = true, bench = true, docs = true, raster = true, scripts = true, tests = true,
                 tools = true, web = true}

return {
  {Meta = function(meta)
    if meta.source_url then source_url = pandoc.utils.stringify(meta.source_url) end
  end},
  {
    Table = function(t)
      for i, col in ipairs(t.colspecs) do t.colspecs[i] = {col[1], nil} end
      return t
    end,
    Inlines = function(inlines)
      -- A formula with the punctuation after it, then an opening bracket
      -- before it, as one unbreakable span.
      for i = #inlines - 1, 1, -1 do
        local math, after = inlines[i], inlines[i + 1]
        local marks = after.t == "Str" and after.text:match("^[,.;:)]+")
        if math.t == "Math" and marks then
          inlines[i] = pandoc.Span({math, pandoc.Str(marks)}, {class = "nobreak"})
          if #marks < #after.text then inlines[i + 1] = pandoc.Str(after.text:sub(#marks + 1))
          else inlines:remove(i + 1) end
        end
      end
      for i = #inlines - 1, 1, -1 do
        local before, math = inlines[i], inlines[i + 1]
        local bracket = before.t == "Str" and before.text:match("%($")
        local formula = math.t == "Math" or (math.t == "Span" and math.classes:includes("nobreak"))
        if bracket and formula then
          local content = math.t == "Span" and math.content or {math}
          table.insert(content, 1, pandoc.Str("("))
          inlines[i + 1] = pandoc.Span(content, {class = "nobreak"})
          if #before.text > 1 then inlines[i] = pandoc.Str(before.text:sub(1, -2))
          else inlines:remove(i) end
        end
      end
      return inlines
    end,
    Code = function(c)
      local folder = c.text:match("^(%a+)/[%w%._%-/]+$")
      if source_url and source_url ~= "" and folder and folders[folder] then
        return pandoc.Link(c, source_url .. "/" .. c.text)
      end
    end,
  },
  {
    Blocks = function(blocks)
      for i = #blocks - 1, 1, -1 do
        local image, caption = blocks[i], blocks[i + 1]
        local alone = image.t == "Para" and #image.content == 1 and image.content[1].t == "Image"
        local words = caption.t == "Para" and #caption.content == 1 and caption.content[1].t == "Emph"
        if alone and words then
          local name = image.content[1].src:match("([%w%-]+)%.svg$")
          blocks[i] = pandoc.RawBlock("html", '<figure data-figure="' .. name .. '">')
          blocks[i + 1] = pandoc.Plain(image.content)
          table.insert(blocks, i + 2, pandoc.RawBlock("html", "<figcaption>"))
          table.insert(blocks, i + 3, pandoc.Plain(caption.content[1].content))
          table.insert(blocks, i + 4, pandoc.RawBlock("html", "</figcaption></figure>"))
        end
      end
      return blocks
    end,
  },
}

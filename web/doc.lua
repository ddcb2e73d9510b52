-- The slice explanation's pandoc filter. What may be wider than a phone (a
-- display formula, a table, a block of code) goes in a box of its own that
-- scrolls and that the keyboard can reach; a source file named as
-- `dir/file` is linked under the metadata value source_url, when set.
local function scrolling(block_or_inline, element)
  local open = '<div class="wide" tabindex="0">'
  if block_or_inline == "inline" then
    return {pandoc.RawInline("html", '<span class="wide formula" tabindex="0">'), element,
            pandoc.RawInline("html", "</span>")}
  end
  return {pandoc.RawBlock("html", open), element, pandoc.RawBlock("html", "</div>")}
end

local source_url = nil

return {
  {Meta = function(meta)
    if meta.source_url then source_url = pandoc.utils.stringify(meta.source_url) end
  end},
  {
    Math = function(m)
      if m.mathtype == "DisplayMath" then return scrolling("inline", m) end
    end,
    Table = function(t) return scrolling("block", t) end,
    CodeBlock = function(c) return scrolling("block", c) end,
    Code = function(c)
      local folder = c.text:match("^(%a+)/[%w%._%-/]+$")
      local folders = {app = true, bench = true, docs = true, raster = true, scripts = true, tests = true,
                       tools = true, web = true}
      if source_url and source_url ~= "" and folder and folders[folder] then
        return pandoc.Link(c, source_url .. "/" .. c.text)
      end
    end,
  },
}

-- Neovim's own language client against `evcheck --lsp`, run headless:
--   EVCHECK=... EVCHECK_SOURCE_DIR=... nvim --headless --clean -c "luafile neovim_test.lua"
-- It opens a copy of the example mod in its code page, gets the diagnostics
-- of the whole mod, edits a buffer without saving and sees the other file
-- checked again, goes to the definition of an event and lists its references,
-- hovers over it and lists the events of its file. Exits 0 when all went as
-- expected, 1 with a line that says what did not.

local evcheck = os.getenv("EVCHECK")
local source = os.getenv("EVCHECK_SOURCE_DIR")

local function fail(text)
  io.stderr:write("neovim test: " .. text .. "\n")
  vim.cmd("cquit 1")
end

local function read(path)
  local file = assert(io.open(path, "rb"))
  local bytes = file:read("*a")
  file:close()
  return bytes
end

local function write(path, bytes)
  local file = assert(io.open(path, "wb"))
  file:write(bytes)
  file:close()
end

local mod = vim.fn.tempname()
vim.fn.mkdir(mod .. "/Events", "p")
for _, name in ipairs({ "country.csv", "text.csv", "Events/baltic.txt", "Events/denmark.txt",
                        "Events/sweden.txt" }) do
  write(mod .. "/" .. name, read(source .. "/examples/" .. name))
end
-- A name text in the code page, to be kept as it is.
local baltic_path = mod .. "/Events/baltic.txt"
write(baltic_path, read(baltic_path) .. "# K\xf6nigsberg\r\n")
local baltic_bytes = read(baltic_path)

local client = vim.lsp.start_client({
  name = "evcheck",
  cmd = { evcheck, "--lsp" },
  root_dir = mod,
  init_options = { debounceMs = 0 },
})
if not client then
  return fail("the client did not start")
end

vim.cmd("edit ++enc=cp1252 ++ff=dos " .. vim.fn.fnameescape(baltic_path))
local baltic = vim.api.nvim_get_current_buf()
vim.lsp.buf_attach_client(baltic, client)
local denmark = vim.uri_to_bufnr(vim.uri_from_fname(mod .. "/Events/denmark.txt"))

local function codes(buffer)
  local found = {}
  for _, diagnostic in ipairs(vim.diagnostic.get(buffer)) do
    found[diagnostic.code or "?"] = true
  end
  return found
end

if not vim.wait(20000, function()
  return codes(baltic)["EVC132"] and codes(denmark)["EVC004"]
end, 20) then
  return fail("no diagnostics for the example mod")
end

-- Event 2999, which denmark.txt triggers, appended to the buffer unsaved.
local lines = vim.api.nvim_buf_line_count(baltic)
vim.api.nvim_buf_set_lines(baltic, lines, lines, false,
  { "event = {", "  id = 2999", "  random = no", "  country = DEN", "}" })
if not vim.wait(20000, function()
  return not codes(denmark)["EVC004"]
end, 20) then
  return fail("the edit of baltic.txt did not check denmark.txt again")
end
if codes(baltic)["?"] then
  return fail("the buffer did not encode back to the code page")
end
if read(baltic_path) ~= baltic_bytes then
  return fail("the file on disk changed")
end
if vim.fn.filereadable(mod .. "/evcheck.log") == 1 then
  return fail("the server wrote a run log into the mod")
end

-- Go to the definition of event 1002 from the command that triggers it,
-- then list the places that name it.
vim.cmd("edit ++enc=cp1252 ++ff=dos " .. vim.fn.fnameescape(mod .. "/Events/sweden.txt"))
vim.lsp.buf_attach_client(0, client)
vim.api.nvim_win_set_cursor(0, { 12, 39 })
local references = vim.lsp.buf_request_sync(0, "textDocument/references", vim.tbl_extend("force",
  vim.lsp.util.make_position_params(), { context = { includeDeclaration = true } }), 20000)
local listed = references and references[client] and references[client].result or {}
if #listed ~= 3 then
  return fail("event 1002 has " .. #listed .. " references, not 3")
end
-- What hovering over it shows, and the events of the file as symbols.
local function ask(method, params)
  local answers = vim.lsp.buf_request_sync(0, method, params, 20000)
  return answers and answers[client] and answers[client].result
end
local hover = ask("textDocument/hover", vim.lsp.util.make_position_params())
local shown = hover and hover.contents and tostring(hover.contents.value) or ""
if not shown:find("Gustav Vasa", 1, true) then
  return fail("hovering over event 1002 did not show its name text")
end
local symbols = ask("textDocument/documentSymbol",
  { textDocument = vim.lsp.util.make_text_document_params() }) or {}
if #symbols ~= 5 or symbols[2].name ~= "1002" then
  return fail("sweden.txt has " .. #symbols .. " event symbols, not 5 beginning with 1001, 1002")
end
vim.lsp.buf.definition()
if not vim.wait(20000, function() return vim.fn.line(".") == 16 end, 20) then
  return fail("go to definition did not reach event 1002 on line 16")
end

vim.lsp.stop_client(client)
vim.fn.delete(mod, "rf")
vim.cmd("qall!")

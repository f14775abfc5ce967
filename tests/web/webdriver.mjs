// A small W3C WebDriver client over HTTP: the commands the browser tests use and nothing more.
// WebKitGTK is driven this way; it speaks neither the DevTools protocol nor WebDriver BiDi.

export class WebDriverSession {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  /// Opens a session on the driver at `base` (http://127.0.0.1:PORT) with these capabilities.
  static async create(base, capabilities) {
    const {sessionId} = await send(base, 'POST', '/session', {capabilities: {alwaysMatch: capabilities}});
    return new WebDriverSession(base, sessionId);
  }

  command(method, path, body) {
    return send(this.base, method, `/session/${this.id}${path}`, body);
  }

  navigate(url) {
    return this.command('POST', '/url', {url});
  }

  refresh() {
    return this.command('POST', '/refresh', {});
  }

  /// Runs a function body in the page; `arguments[length - 1]` is the callback of an async script.
  execute(script, args = [], async = false) {
    return this.command('POST', async ? '/execute/async' : '/execute/sync', {script, args});
  }

  setTimeouts(timeouts) {
    return this.command('POST', '/timeouts', timeouts);
  }

  setWindowRect(rect) {
    return this.command('POST', '/window/rect', rect);
  }

  /// One list of actions per input source; the driver keeps each source's state (a finger stays down)
  /// between calls until the session releases them.
  performActions(actions) {
    return this.command('POST', '/actions', {actions});
  }

  /// A PNG of the page's viewport.
  async screenshot() {
    return Buffer.from(await this.command('GET', '/screenshot'), 'base64');
  }

  close() {
    return this.command('DELETE', '');
  }
}

/// Resolves to the command's `value`; a WebDriver error becomes an Error naming it.
export async function send(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : {'Content-Type': 'application/json; charset=utf-8'},
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = await response.json().catch(() => ({value: {error: `HTTP ${response.status}`, message: ''}}));
  const value = reply.value ?? {};
  if (!response.ok || value.error) {
    throw new Error(`WebDriver ${method} ${path}: ${value.error ?? response.status} ${value.message ?? ''}`.trim());
  }
  return value;
}

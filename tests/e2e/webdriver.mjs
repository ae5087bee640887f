// A small W3C WebDriver client: just the commands the end-to-end tests use.

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

export class WebDriverError extends Error {
  constructor(status, error, message) {
    super(`${error}: ${message}`);
    this.status = status;
    this.error = error;
  }
}

async function request(base, method, path, body) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) {
    const { error = 'unknown error', message = '' } = answer.value ?? {};
    throw new WebDriverError(response.status, error, message);
  }
  return answer.value;
}

export class Element {
  constructor(session, id) {
    this.session = session;
    this.id = id;
  }
  click() {
    return this.session.command('POST', `/element/${this.id}/click`, {});
  }
  text() {
    return this.session.command('GET', `/element/${this.id}/text`);
  }
  sendKeys(text) {
    return this.session.command('POST', `/element/${this.id}/value`, { text });
  }
  attribute(name) {
    return this.session.command('GET', `/element/${this.id}/attribute/${encodeURIComponent(name)}`);
  }
  toJSON() {
    return { [ELEMENT]: this.id };
  }
}

export class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  static async create(base, capabilities) {
    const value = await request(base, 'POST', '/session', { capabilities: { alwaysMatch: capabilities } });
    return new Session(base, value.sessionId);
  }

  command(method, path, body) {
    return request(this.base, method, `/session/${this.id}${path}`, body);
  }

  navigate(url) {
    return this.command('POST', '/url', { url });
  }
  url() {
    return this.command('GET', '/url');
  }
  title() {
    return this.command('GET', '/title');
  }
  back() {
    return this.command('POST', '/back', {});
  }
  execute(script, args = []) {
    return this.command('POST', '/execute/sync', { script, args });
  }
  executeAsync(script, args = []) {
    return this.command('POST', '/execute/async', { script, args });
  }
  async find(css) {
    const value = await this.command('POST', '/element', { using: 'css selector', value: css });
    return new Element(this, value[ELEMENT]);
  }
  async findAll(css) {
    const values = await this.command('POST', '/elements', { using: 'css selector', value: css });
    return values.map((value) => new Element(this, value[ELEMENT]));
  }
  async screenshot() {
    return Buffer.from(await this.command('GET', '/screenshot'), 'base64');
  }
  windowRect() {
    return this.command('GET', '/window/rect');
  }
  keys(text) {
    const actions = [...text].flatMap((key) => [
      { type: 'keyDown', value: key },
      { type: 'keyUp', value: key },
    ]);
    return this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }
  delete() {
    return request(this.base, 'DELETE', `/session/${this.id}`);
  }
}

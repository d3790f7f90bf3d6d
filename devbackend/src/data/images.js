// Images as data: addresses. The client rewrites http:// image addresses to https://
// and completes relative ones against the production base, so images served from this
// loopback server would not load; data: addresses are shown as they are.
export function svgData(svg) {
  return `data:image/svg+xml;base64,${Buffer.from(svg, 'utf8').toString('base64')}`;
}

const escapeXml = (text) => text.replace(/[<>&"]/g, (c) => `&#${c.charCodeAt(0)};`);

export function bannerImage(title, subtitle, [from, to]) {
  return svgData(`<svg xmlns="http://www.w3.org/2000/svg" width="750" height="300" viewBox="0 0 750 300">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="${from}"/><stop offset="1" stop-color="${to}"/></linearGradient></defs>
<rect width="750" height="300" rx="24" fill="url(#g)"/>
<text x="56" y="140" font-size="52" font-weight="bold" fill="#fff" font-family="sans-serif">${escapeXml(title)}</text>
<text x="56" y="206" font-size="30" fill="#fff" fill-opacity="0.85" font-family="sans-serif">${escapeXml(subtitle)}</text>
</svg>`);
}

export function avatarImage(character, color) {
  return svgData(`<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">
<circle cx="60" cy="60" r="60" fill="${color}"/>
<text x="60" y="78" font-size="52" text-anchor="middle" fill="#fff" font-family="sans-serif">${escapeXml(character)}</text>
</svg>`);
}

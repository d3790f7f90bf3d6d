// Sending a correction or a rating, then its pictures against the record the reply named.
// Every upload is waited for, whatever its outcome; failures stay silent.
import { replyOf } from '@/engine/study_rules';

// `channel`: the api's `feedback.correction` or `feedback.rating`. Resolves with { body } once
// sent, or { failure }: the text to show when the backend refused or was out of reach.
export async function sendFeedback(channel, params, images) {
  const { body, ok, outright } = replyOf(await channel.send(params));
  if (!ok) return { failure: outright ? '提交失败，请稍后再试' : (body.error_reason || '提交失败') };
  await Promise.all(images.map((filePath, index) => channel.uploadImage(body, filePath, index)));
  return { body };
}

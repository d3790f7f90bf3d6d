// The transport every api module is made over by default: the request layer's four kinds and
// the picture upload. Tests and the question sessions hand a module their own.
import { getApiRequest, getRequest, postApiRequest, postRequest } from '@/core/request';
import { uploadImage } from '@/core/upload';

export const requestLayer = Object.freeze({ getRequest, postRequest, getApiRequest, postApiRequest, uploadImage });
